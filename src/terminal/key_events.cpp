#include "terminal/key_events.h"

#include "common/cp437.h"
#include "display/keys.h"

namespace tirmo::terminal {
namespace {

bool isModifier(std::uint16_t key) {
  using namespace virtual_key;
  switch (key) {
    case kShift:
    case kControl:
    case kMenu:
    case kLeftWindows:
    case kRightWindows:
    case kCapsLock:
    case kNumLock:
    case kScrollLock:
      return true;
    default:
      return key >= kLeftShift && key <= kRightAlt;
  }
}

}  // namespace

void KeyEvents::take(const KeyEvent& event) {
  const char16_t unit = event.character;
  const std::uint16_t repeats = event.repeats > 0 ? event.repeats : 1;
  if (!event.down) {
    // A character typed by its number (Alt and the keypad's digits) comes as Alt is let go.
    if (event.virtualKey == virtual_key::kMenu && unit != 0) addCharacter(unit, 1);
    return;
  }
  if (isModifier(event.virtualKey)) return;
  // Esc is Esc whatever the character the console reports with it (Wine reports none).
  if (event.virtualKey == virtual_key::kEscape) return add({display::kEsc, false}, repeats);
  // Alt with a key is a key 0, as a terminal's Esc-prefixed character is; Alt with Ctrl is AltGr,
  // which types the characters of the keyboard's third level (@, £, $, {, [, ], }, \ and ~ on a
  // Finnish one).
  if (event.alt && !event.ctrl) return add({}, repeats);
  if (unit != 0) return addCharacter(unit, repeats);
  const bool plainLeft =
      event.virtualKey == virtual_key::kLeft && !event.alt && !event.ctrl && !event.shift;
  add({0, plainLeft}, repeats);
}

std::optional<display::Key> KeyEvents::next() {
  if (keys_.empty()) return std::nullopt;
  const display::Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyEvents::add(display::Key key, std::uint16_t repeats) {
  keys_.insert(keys_.end(), repeats, key);
}

// A character code page 437 lacks is a key 0, as KeyDecoder makes it.
void KeyEvents::addCharacter(char16_t unit, std::uint16_t repeats) {
  char32_t character = unit;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    highSurrogate_ = unit;
    return;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (highSurrogate_ == 0) return add({}, repeats);
    character = 0x10000 + ((char32_t{highSurrogate_} - 0xD800) << 10 | (char32_t{unit} - 0xDC00));
  }
  highSurrogate_ = 0;
  // Backspace comes as 8 from the console and as DEL (127) with Ctrl from some keyboards.
  if (character == 127) character = 8;
  const std::uint8_t code = character < 0x80 ? static_cast<std::uint8_t>(character)
                                             : common::cp437::fromCodePoint(character);
  add({code, false}, repeats);
}

}  // namespace tirmo::terminal

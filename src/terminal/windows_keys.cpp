#include "terminal/windows_keys.h"

#include "common/cp437.h"
#include "display/keys.h"

namespace tirmo::terminal {
namespace {

constexpr DWORD kAlt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr DWORD kCtrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;

bool isModifier(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

}  // namespace

void KeyEvents::take(const KEY_EVENT_RECORD& event) {
  const char16_t unit = static_cast<char16_t>(event.uChar.UnicodeChar);
  const WORD repeats = event.wRepeatCount > 0 ? event.wRepeatCount : 1;
  const DWORD modifiers = event.dwControlKeyState;
  if (!event.bKeyDown) {
    // A character typed by its number (Alt and the keypad's digits) comes as Alt is let go.
    if (event.wVirtualKeyCode == VK_MENU && unit != 0) addCharacter(unit, 1);
    return;
  }
  if (isModifier(event.wVirtualKeyCode)) return;
  // Esc is Esc whatever the character the console reports with it (Wine reports none).
  if (event.wVirtualKeyCode == VK_ESCAPE) return add({display::kEsc, false}, repeats);
  // Alt with a key is a key 0, as a terminal's Esc-prefixed character is; Alt with Ctrl is AltGr,
  // which types the characters of the keyboard's third level (@, £, $, {, [, ], }, \ and ~ on a
  // Finnish one).
  if ((modifiers & kAlt) != 0 && (modifiers & kCtrl) == 0) return add({}, repeats);
  if (unit != 0) return addCharacter(unit, repeats);
  const bool plainLeft =
      event.wVirtualKeyCode == VK_LEFT && (modifiers & (kAlt | kCtrl | SHIFT_PRESSED)) == 0;
  add({0, plainLeft}, repeats);
}

std::optional<display::Key> KeyEvents::next() {
  if (keys_.empty()) return std::nullopt;
  const display::Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyEvents::add(display::Key key, WORD repeats) {
  keys_.insert(keys_.end(), repeats, key);
}

// A character code page 437 lacks is a key 0, as KeyDecoder makes it.
void KeyEvents::addCharacter(char16_t unit, WORD repeats) {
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

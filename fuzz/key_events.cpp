// The console's key events on any sequence a keyboard, a paste or a program writing into the
// console may give: keys pressed and let go, held, with any character and modifiers. Every key
// comes from a key pressed (or from Alt let go after a character typed by its number), as many as
// the event's repeats; a modifier alone is none; the keys are the same whether each is taken as
// it comes or all at the end; a character is its code page 437 byte or a key 0; only the plain
// Left arrow is the Left arrow; Esc is Esc whatever its character.
#include "terminal/key_events.h"

#include <array>
#include <cstdint>
#include <vector>

#include "common/cp437.h"
#include "fuzz_input.h"

namespace {

using tirmo::display::Key;
using tirmo::fuzz::check;
using tirmo::terminal::KeyEvent;
using tirmo::terminal::KeyEvents;
namespace virtual_key = tirmo::terminal::virtual_key;

// The keys the rule tells apart, and a few it does not, so that short inputs reach them all.
constexpr std::array<std::uint16_t, 12> kKeys{virtual_key::kShift,
                                              virtual_key::kControl,
                                              virtual_key::kMenu,
                                              virtual_key::kCapsLock,
                                              virtual_key::kEscape,
                                              virtual_key::kLeft,
                                              virtual_key::kLeftShift,
                                              virtual_key::kRightAlt,
                                              'C',
                                              'Z',
                                              0x61 /* keypad 1 */,
                                              0xDC /* \ */};

KeyEvent takeEvent(tirmo::fuzz::FuzzInput& input) {
  const auto flags = input.take<std::uint8_t>();
  const auto key = input.take<std::uint8_t>();
  KeyEvent event;
  event.down = (flags & 1) != 0;
  event.alt = (flags & 2) != 0;
  event.ctrl = (flags & 4) != 0;
  event.shift = (flags & 8) != 0;
  event.repeats = static_cast<std::uint16_t>(flags >> 4 & 3);
  event.virtualKey = (flags & 0x40) != 0 ? kKeys[key % kKeys.size()] : key;
  // Mostly the characters of code page 437's two halves, now and then any unit, surrogates too.
  event.character =
      (flags & 0x80) != 0 ? input.take<char16_t>() : char16_t{input.take<std::uint8_t>()};
  return event;
}

bool isModifier(std::uint16_t key) {
  using namespace virtual_key;
  return key == kShift || key == kControl || key == kMenu || key == kCapsLock ||
         key == kLeftWindows || key == kRightWindows || key == kNumLock || key == kScrollLock ||
         (key >= kLeftShift && key <= kRightAlt);
}

bool isSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tirmo::fuzz::FuzzInput input(data, size);
  KeyEvents asTheyCome;
  KeyEvents atTheEnd;
  std::vector<Key> keys;
  while (!input.empty()) {
    const KeyEvent event = takeEvent(input);
    asTheyCome.take(event);
    atTheEnd.take(event);
    std::vector<Key> made;
    while (const auto key = asTheyCome.next())
      made.push_back(*key);
    const std::size_t repeats = event.repeats > 0 ? event.repeats : 1;
    const bool pressed = event.down && !isModifier(event.virtualKey);
    const bool altLetGo =
        !event.down && event.virtualKey == virtual_key::kMenu && event.character != 0;
    if (pressed && !isSurrogate(event.character)) {
      check(made.size() == repeats, "a key pressed gives other than its repeats in keys");
    } else if (altLetGo && !isSurrogate(event.character)) {
      check(made.size() == 1, "a character typed by its number is not one key");
    } else {
      check(made.size() <= (pressed || altLetGo ? repeats : 0),
            "keys from a key let go or a modifier alone");
    }
    for (const Key& key : made) {
      check(key.character == made.front().character && key.leftArrow == made.front().leftArrow,
            "the repeats of one key are different keys");
      check(!key.leftArrow || (event.virtualKey == virtual_key::kLeft && !event.alt &&
                               !event.ctrl && !event.shift && event.character == 0),
            "a key other than the plain Left arrow is the Left arrow");
    }
    if (pressed && !made.empty()) {
      const Key key = made.front();
      if (event.virtualKey == virtual_key::kEscape) {
        check(key.character == 27, "Esc is not Esc");
      } else if (event.alt && !event.ctrl) {
        check(key.character == 0, "Alt with a key is not a key 0");
      } else if (event.character != 0 && !isSurrogate(event.character)) {
        const char32_t typed = event.character == 127 ? 8 : event.character;
        const std::uint8_t code = typed < 0x80 ? static_cast<std::uint8_t>(typed)
                                               : tirmo::common::cp437::fromCodePoint(typed);
        check(key.character == code, "a character is not its code page 437 byte");
      }
    }
    keys.insert(keys.end(), made.begin(), made.end());
  }
  for (const Key& key : keys) {
    const auto later = atTheEnd.next();
    check(later && later->character == key.character && later->leftArrow == key.leftArrow,
          "the keys depend on when they are taken");
  }
  check(!atTheEnd.next(), "more keys when taken at the end");
  return 0;
}

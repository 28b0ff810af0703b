// The console's key events as the console's keys, the same ones a terminal's bytes give through
// KeyDecoder: one key per key pressed, repeats included, a character as its code page 437 byte and
// every key without one (cursor and function keys, Alt with a key) a key 0, the plain Left arrow
// told apart. A modifier pressed alone, or a key let go, is no key. The events come in a plain
// form that any system can make, so that the rule is tested and fuzzed everywhere; the Windows
// console's records are turned into it by windows_keys.h.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "display/terminal.h"

namespace tirmo::terminal {

// The virtual-key codes of the keys the rule tells apart, as Windows numbers them.
namespace virtual_key {
inline constexpr std::uint16_t kShift = 0x10;
inline constexpr std::uint16_t kControl = 0x11;
inline constexpr std::uint16_t kMenu = 0x12;  // Alt
inline constexpr std::uint16_t kCapsLock = 0x14;
inline constexpr std::uint16_t kEscape = 0x1B;
inline constexpr std::uint16_t kLeft = 0x25;
inline constexpr std::uint16_t kLeftWindows = 0x5B;
inline constexpr std::uint16_t kRightWindows = 0x5C;
inline constexpr std::uint16_t kNumLock = 0x90;
inline constexpr std::uint16_t kScrollLock = 0x91;
// Left and right Shift, Ctrl and Alt, one after the other.
inline constexpr std::uint16_t kLeftShift = 0xA0;
inline constexpr std::uint16_t kRightAlt = 0xA5;
}  // namespace virtual_key

// One key event: a key pressed or let go, with the character it types (a UTF-16 unit, or 0) and
// the modifiers held.
struct KeyEvent {
  bool down = true;
  std::uint16_t repeats = 1;  // 0 counts as 1
  std::uint16_t virtualKey = 0;
  char16_t character = 0;
  bool alt = false;   // either Alt
  bool ctrl = false;  // either Ctrl
  bool shift = false;
};

class KeyEvents {
 public:
  void take(const KeyEvent& event);
  // The next key, in the order typed.
  std::optional<display::Key> next();

 private:
  void add(display::Key key, std::uint16_t repeats);
  void addCharacter(char16_t unit, std::uint16_t repeats);

  std::deque<display::Key> keys_;
  // A character beyond U+FFFF comes as two events, one for each half of its surrogate pair.
  char16_t highSurrogate_ = 0;
};

}  // namespace tirmo::terminal

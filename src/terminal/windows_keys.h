// The console's key events (ReadConsoleInputW) as the console's keys, the same ones a terminal's
// bytes give through KeyDecoder: one key per key pressed, repeats included, a character as its
// code page 437 byte and every key without one (cursor and function keys, Alt with a key) a key 0,
// the plain Left arrow told apart. A modifier pressed alone, or a key let go, is no key.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>

#include "display/terminal.h"

namespace tirmo::terminal {

class KeyEvents {
 public:
  void take(const KEY_EVENT_RECORD& event);
  // The next key, in the order typed.
  std::optional<display::Key> next();

 private:
  void add(display::Key key, WORD repeats);
  void addCharacter(char16_t unit, WORD repeats);

  std::deque<display::Key> keys_;
  // A character beyond U+FFFF comes as two events, one for each half of its surrogate pair.
  char16_t highSurrogate_ = 0;
};

}  // namespace tirmo::terminal

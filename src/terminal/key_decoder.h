// Turns the bytes a terminal sends for the keyboard into the console's keys: one key per key
// pressed, in the order typed, none lost, whatever the reads split. Characters arrive as UTF-8 and
// leave as code page 437; every escape sequence (cursor and function keys, Alt with a key, paste
// markers) is one key 0, the plain Left arrow told apart.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "display/terminal.h"

namespace tirmo::terminal {

// How long an Esc waits for the rest of a sequence before it counts as the Esc key. A sequence
// split in transit (over a slow or busy link) arrives in parts; 100 ms covers such links and is
// still no wait a person notices.
inline constexpr std::chrono::milliseconds kLoneEscapeWait{100};

class KeyDecoder {
 public:
  // Bytes as read from the terminal, split anywhere.
  void feed(std::string_view bytes);
  // The next complete key, in the order typed; nothing while the bytes so far end a key early.
  std::optional<display::Key> next();
  // An Esc, alone or with the start of a sequence after it, waits for what may follow it.
  bool holdsLoneEscape() const;
  // Called when kLoneEscapeWait passed with no byte after such an Esc: a lone Esc is the Esc key
  // (27), an unfinished sequence is the one key 0 it began (Alt+[ and Alt+O look like that).
  void escapeTimedOut();

 private:
  void decode(bool timedOut);

  std::string pending_;
  std::deque<display::Key> keys_;
};

}  // namespace tirmo::terminal

// Turns the bytes a terminal sends for the keyboard into the console's keys: one key per key
// pressed, in the order typed, none lost, whatever the reads split. Characters arrive in the
// keyboard's encoding (UTF-8 unless the platform says otherwise) and leave as code page 437;
// every escape sequence (cursor and function keys, Alt with a key, paste markers) is one key 0,
// the plain Left arrow told apart.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/terminal.h"

namespace tirmo::terminal {

// How long an unfinished key (an Esc, the start of an escape sequence, part of a character)
// waits for the rest before it counts as it stands. A sequence split in transit (over a slow or
// busy link) arrives in parts; 100 ms covers such links and is still no wait a person notices.
inline constexpr std::chrono::milliseconds kUnfinishedKeyWait{100};

// One character at the start of the keyboard's bytes.
struct KeyboardCharacter {
  std::size_t length = 0;  // its bytes; 0 when they only begin a character and more may follow
  bool valid = false;      // false: `length` bytes that are no character
  char32_t codePoint = 0;  // when valid
};

// An encoding other than UTF-8 that the keyboard's characters come in, as the platform knows it
// (a POSIX locale's character set, say).
class KeyboardEncoding {
 public:
  virtual ~KeyboardEncoding() = default;
  // The character at the start of bytes, which are not empty and begin with no control byte.
  virtual KeyboardCharacter read(std::string_view bytes) const = 0;
};

class KeyDecoder {
 public:
  // Characters in UTF-8, a byte that begins none (as a Latin-1 terminal sends its letters) as its
  // ISO 8859-1 character; or in the encoding given.
  explicit KeyDecoder(std::unique_ptr<const KeyboardEncoding> encoding = nullptr);

  // Bytes as read from the terminal, split anywhere.
  void feed(std::string_view bytes);
  // The next complete key, in the order typed; nothing while the bytes so far end a key early.
  std::optional<display::Key> next();
  // A complete key is waiting to be taken.
  bool holdsKey() const { return !keys_.empty(); }
  // The last bytes begin a key that needs more of them.
  bool holdsUnfinishedKey() const { return !pending_.empty(); }
  // Called when kUnfinishedKeyWait passed with no byte after such a beginning: a lone Esc is the
  // Esc key (27), an unfinished sequence the one key 0 it began (Alt+[ and Alt+O look like that),
  // part of a character what the encoding makes of the bytes alone.
  void timedOut();

 private:
  void decode(bool complete);

  std::unique_ptr<const KeyboardEncoding> encoding_;
  std::string pending_;
  std::deque<display::Key> keys_;
};

}  // namespace tirmo::terminal

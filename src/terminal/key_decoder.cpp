#include "terminal/key_decoder.h"

#include <utility>

#include "common/cp437.h"
#include "display/keys.h"
#include "terminal/sequences.h"

namespace tirmo::terminal {
namespace {

// A control sequence longer than this is not a key report; it is cut there, so that a terminal
// that never ends one cannot make the decoder hold bytes without bound.
constexpr std::size_t kLongestSequence = 64;

// One key's worth of bytes at the start of the pending ones. A length of 0 means the bytes so far
// begin a key that needs more of them.
struct Unit {
  std::size_t length = 0;
  display::Key key;
};

constexpr Unit kNeedMore{};

std::uint8_t byteAt(std::string_view bytes, std::size_t index) {
  return static_cast<std::uint8_t>(bytes[index]);
}

bool isFinalByte(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

// A character in the keyboard's encoding. A broken one gives one key 0 for its longest valid
// beginning, as many as the replacement characters the Unicode standard recommends; but in UTF-8
// a single byte that begins no character is taken as ISO 8859-1, since that is how a terminal set
// to Latin-1 sends its letters into a UTF-8 locale, and the key is then its letter.
Unit character(std::string_view bytes, bool complete, const KeyboardEncoding* encoding) {
  KeyboardCharacter read;
  if (encoding != nullptr) {
    read = encoding->read(bytes);
  } else {
    const common::cp437::Utf8Unit unit = common::cp437::readUtf8(bytes);
    if (unit.cutShort && !complete) return kNeedMore;
    read = {unit.length, unit.valid || unit.length == 1,
            unit.valid ? unit.codePoint : char32_t{byteAt(bytes, 0)}};
  }
  if (read.length == 0) {
    if (!complete) return kNeedMore;
    read = {bytes.size(), false, 0};
  }
  return {read.length,
          {read.valid ? common::cp437::fromCodePoint(read.codePoint) : std::uint8_t{0}, false}};
}

// The parameter and intermediate bytes (0x20..0x3F) of a sequence from index `from` on, then its
// final byte. Any other byte breaks the sequence off before it, and is a key of its own.
Unit controlSequence(std::string_view bytes, std::size_t from, bool complete,
                     std::string_view leftArrow) {
  for (std::size_t i = from; i < bytes.size(); ++i) {
    std::uint8_t byte = byteAt(bytes, i);
    if (isFinalByte(byte)) return {i + 1, {0, bytes.substr(0, i + 1) == leftArrow}};
    if (byte < 0x20 || byte > 0x3F || i - from == kLongestSequence) return {i, {}};
  }
  return complete ? Unit{bytes.size(), {}} : kNeedMore;
}

// Everything that starts with Esc. Only the plain Left arrow, in either cursor key mode, is told
// apart; with a modifier it is a key 0 like the other cursor keys.
Unit escapeUnit(std::string_view bytes, bool complete, const KeyboardEncoding* encoding) {
  if (bytes.size() == 1) return complete ? Unit{1, {display::kEsc, false}} : kNeedMore;
  switch (bytes[1]) {
    case '[':
      // The Linux console's F1..F5 are ESC [ [ A..E, one byte longer than any other CSI.
      if (bytes.size() > 2 && bytes[2] == '[') {
        if (bytes.size() == 3) return complete ? Unit{3, {}} : kNeedMore;
        return {isFinalByte(byteAt(bytes, 3)) ? 4u : 3u, {}};
      }
      return controlSequence(bytes, 2, complete, kLeftArrowKey);
    case 'O':
      return controlSequence(bytes, 2, complete, kLeftArrowKeyApplication);
    case static_cast<char>(display::kEsc): {
      // Some terminals send Alt with a cursor or function key as Esc before its sequence;
      // otherwise the first of two Escs is the Esc key.
      if (bytes.size() == 2) return complete ? Unit{1, {display::kEsc, false}} : kNeedMore;
      if (bytes[2] != '[' && bytes[2] != 'O') return {1, {display::kEsc, false}};
      Unit sequence = escapeUnit(bytes.substr(1), complete, encoding);
      return sequence.length == 0 ? kNeedMore : Unit{sequence.length + 1, {}};
    }
    default: {
      // Alt with a key: Esc and the key's character, which may take several bytes.
      if (byteAt(bytes, 1) < 0x80) return {2, {}};
      Unit alone = character(bytes.substr(1), complete, encoding);
      return alone.length == 0 ? kNeedMore : Unit{alone.length + 1, {}};
    }
  }
}

Unit nextUnit(std::string_view bytes, bool complete, const KeyboardEncoding* encoding) {
  std::uint8_t byte = byteAt(bytes, 0);
  if (byte == display::kEsc) return escapeUnit(bytes, complete, encoding);
  if (byte >= 0x80) return character(bytes, complete, encoding);
  // Backspace comes as DEL from most terminals and as Ctrl+H from some; both are Backspace (8).
  return {1, {byte == 127 ? std::uint8_t{8} : byte, false}};
}

}  // namespace

KeyDecoder::KeyDecoder(std::unique_ptr<const KeyboardEncoding> encoding)
    : encoding_(std::move(encoding)) {}

void KeyDecoder::feed(std::string_view bytes) {
  pending_ += bytes;
  decode(false);
}

std::optional<display::Key> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  display::Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::timedOut() {
  decode(true);
}

// `complete`: no more bytes are coming for what is pending, so each unfinished key ends there.
void KeyDecoder::decode(bool complete) {
  std::string_view rest = pending_;
  while (!rest.empty()) {
    Unit unit = nextUnit(rest, complete, encoding_.get());
    if (unit.length == 0) break;
    keys_.push_back(unit.key);
    rest.remove_prefix(unit.length);
  }
  pending_.erase(0, pending_.size() - rest.size());
}

}  // namespace tirmo::terminal

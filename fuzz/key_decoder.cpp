// The key decoder on any bytes a terminal or a paste may send, read in pieces of any size with
// waits between them that may or may not outlast the wait for an unfinished key. Whatever the reads
// split, the keys are those of the same bytes read one piece per wait, and those of the bytes read
// one at a time. Every byte is in exactly one key: no key holds more bytes than the longest
// sequence and bytes are never held back without bound; a control byte that does not follow an Esc
// is a key of its own and ends whatever came before it, so the keys are those of the pieces between
// such bytes, each decoded alone. A lone Esc is the key 27.
#include "terminal/key_decoder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"

namespace {

using tirmo::display::Key;
using tirmo::fuzz::check;
using tirmo::terminal::KeyDecoder;

// Esc, Esc, CSI opening, 64 parameter bytes, final byte, with slack: the most bytes of one key,
// and the most a decoder may hold while a key is unfinished.
constexpr std::size_t kMostBytesOfAKey = 70;

void drain(KeyDecoder& decoder, std::vector<Key>& keys) {
  while (auto key = decoder.next())
    keys.push_back(*key);
}

// A wait with no byte: the decoder hears of it only when an unfinished key waits for the rest, as
// the driver tells it.
bool wait(KeyDecoder& decoder, std::vector<Key>& keys) {
  const bool timedOut = decoder.holdsUnfinishedKey();
  if (timedOut) decoder.timedOut();
  drain(decoder, keys);
  return timedOut;
}

// Decodes bytes as read at once, the unfinished end left as it is.
std::vector<Key> keysOf(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.feed(bytes);
  wait(decoder, keys);
  return keys;
}

// A byte that breaks off every unfinished key and is one key itself: a control character (DEL is
// Backspace), unless right after an Esc, with which it is Alt and the key.
bool endsEveryKey(std::string_view bytes, std::size_t at) {
  const auto byte = static_cast<std::uint8_t>(bytes[at]);
  return (byte < 0x20 || byte == 0x7F) && byte != 0x1B && (at == 0 || bytes[at - 1] != '\x1b');
}

// The keys of the bytes between such control characters, each piece decoded alone.
std::vector<Key> keysOfPieces(std::string_view bytes) {
  std::vector<Key> keys;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= bytes.size(); ++at) {
    if (at < bytes.size() && !endsEveryKey(bytes, at)) continue;
    // The control character itself ends the piece, as it ends a key cut short in the whole.
    const std::vector<Key> piece = keysOf(bytes.substr(start, at + 1 - start));
    if (at < bytes.size()) {
      const auto byte = static_cast<std::uint8_t>(bytes[at]);
      check(!piece.empty() && piece.back().character == (byte == 0x7F ? 8 : byte),
            "a control character is not the key of its own code");
    }
    keys.insert(keys.end(), piece.begin(), piece.end());
    start = at + 1;
  }
  return keys;
}

bool sameKeys(const std::vector<Key>& a, const std::vector<Key>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].character != b[i].character || a[i].leftArrow != b[i].leftArrow) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tirmo::fuzz::FuzzInput input(data, size);
  // The bytes between two waits that timed out, as read in pieces.
  std::vector<std::string> segments(1);
  KeyDecoder pieces;
  std::vector<Key> keys;
  std::size_t bytes = 0;
  while (!input.empty()) {
    const auto step = input.take<std::uint8_t>();
    if (step % 4 == 0) {
      if (wait(pieces, keys)) segments.emplace_back();
      continue;
    }
    const std::string_view piece = input.bytes(step / 4 % 16 + 1);
    pieces.feed(piece);
    drain(pieces, keys);
    segments.back() += piece;
    bytes += piece.size();
  }
  check(keys.size() <= bytes, "more keys than bytes");
  check(bytes <= (keys.size() + 1) * kMostBytesOfAKey, "bytes held back without bound");

  KeyDecoder whole;
  KeyDecoder single;
  std::vector<Key> wholeKeys;
  std::vector<Key> singleKeys;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) {
      check(wait(whole, wholeKeys) && wait(single, singleKeys),
            "a wait timed out for the pieces but not for the whole bytes");
    }
    whole.feed(segments[i]);
    drain(whole, wholeKeys);
    for (char byte : segments[i]) {
      single.feed(std::string_view(&byte, 1));
      drain(single, singleKeys);
    }
  }
  check(sameKeys(keys, wholeKeys), "the keys depend on how the reads split the bytes");
  check(sameKeys(keys, singleKeys), "the keys differ when the bytes come one at a time");

  wait(pieces, keys);
  if (segments.size() == 1) {
    check(sameKeys(keys, keysOfPieces(segments[0])), "a key runs across a control character");
  }

  // What is left unfinished ends at the next byte; an Esc then waits, and alone it is 27.
  const std::size_t before = keys.size();
  pieces.feed("\x1b");
  drain(pieces, keys);
  check(pieces.holdsUnfinishedKey(), "an Esc typed last does not wait for what may follow it");
  wait(pieces, keys);
  check(keys.size() - before <= 2 && !keys.empty() && keys.back().character == 27 &&
            !keys.back().leftArrow && (keys.size() - before == 1 || keys[before].character == 0),
        "a lone Esc is not the key 27");
  check(!pieces.next() && !pieces.holdsUnfinishedKey(), "bytes left over after a lone Esc");
  return 0;
}

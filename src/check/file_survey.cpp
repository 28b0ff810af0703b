#include "check/file_survey.h"

#include <bit>
#include <cstring>

#include "common/cp437.h"
#include "tariff/tariff_file.h"

namespace tirmo::check {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the words of eight bytes are read with the first byte lowest");

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;
constexpr std::uint64_t kFirstByte = 0x80;
constexpr std::uint64_t kLastByte = kFirstByte << 56;

// The high bit of each byte of word that equals c, and no other bit. Exact for every byte, unlike
// the shorter test that lets a borrow mark the byte after a match.
constexpr std::uint64_t bytesEqual(std::uint64_t word, char c) {
  const std::uint64_t differences = word ^ (kOnes * static_cast<unsigned char>(c));
  return ~(((differences & kLowBits) + kLowBits) | differences | kLowBits);
}

// The number of a marked byte (a high bit of a mask of bytesEqual) in its word.
int byteIndex(std::uint64_t marked) {
  return std::countr_zero(marked) / 8;
}

// Adds the marked line ends of a word to count; ends are every line end of the word, line the
// number of the line the word begins on.
void addMarked(LineEndCount& count, std::uint64_t marked, std::uint64_t ends, int line) {
  if (marked == 0) return;
  if (count.count == 0) {
    const std::uint64_t before = (std::uint64_t{1} << (8 * byteIndex(marked))) - 1;
    count.firstLine = line + std::popcount(ends & before);
  }
  count.count += static_cast<std::size_t>(std::popcount(marked));
}

}  // namespace

void FileSurvey::add(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (hash_ == HashState::None && utf8Length_ == 0) at += addCountedWords(bytes.substr(at));
    // A word the count cannot take whole goes byte by byte.
    for (const std::size_t end = std::min(bytes.size(), at + sizeof(std::uint64_t)); at < end;)
      addByte(bytes[at++]);
  }
}

// Most words hold no line end and no byte above 127 (once the file is known not to be UTF-8):
// they are passed over at once. A word with line ends is counted with its masks unless a line
// in it begins with a blank, a tab or a number sign, or it holds a byte above 127 in what may
// still be UTF-8: those need the bytes one by one.
std::size_t FileSurvey::addCountedWords(std::string_view bytes) {
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    const std::uint64_t crs = bytesEqual(word, '\r');
    const std::uint64_t lfs = bytesEqual(word, '\n');
    const bool lookStart = offset_ == lookStart_;
    if (utf8Valid_ && (word & kHighBits) != 0) break;
    if ((crs | lfs) == 0 && !lookStart && !afterCr_) {
      offset_ += sizeof word;
      continue;
    }
    const std::uint64_t starts = ((crs | lfs) << 8) | (lookStart ? kFirstByte : 0);
    const std::uint64_t hashOrBlank =
        bytesEqual(word, '#') | bytesEqual(word, ' ') | bytesEqual(word, '\t');
    if ((starts & hashOrBlank) != 0) break;
    const std::uint64_t pairedLfs = lfs & ((crs << 8) | (afterCr_ ? kFirstByte : 0));
    const std::uint64_t ends = crs | (lfs & ~pairedLfs);
    if (afterCr_ && (lfs & kFirstByte) == 0) loneCarriageReturns_.add(line_ - 1);
    // A CR in the last byte is told by the next word.
    addMarked(loneCarriageReturns_, crs & ~(lfs >> 8) & ~kLastByte, ends, line_);
    addMarked(loneLineFeeds_, lfs & ~pairedLfs, ends, line_);
    line_ += std::popcount(ends);
    if ((crs | lfs) != 0) {
      const auto last = static_cast<std::uint64_t>((63 - std::countl_zero(crs | lfs)) / 8);
      lineStart_ = lookStart_ = offset_ + last + 1;
    }
    afterCr_ = (crs & kLastByte) != 0;
    offset_ += sizeof word;
  }
  return at;
}

void FileSurvey::addByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (utf8Valid_ && (utf8Length_ > 0 || byte >= 0x80)) addUtf8Byte(byte);
  const bool pairedLf = afterCr_ && c == '\n';
  if (afterCr_ && !pairedLf) loneCarriageReturns_.add(line_ - 1);
  afterCr_ = c == '\r';
  if (c == '\r' || c == '\n') {
    endHashLine();
    if (c == '\n' && !pairedLf) loneLineFeeds_.add(line_);
    if (!pairedLf) ++line_;
    lineStart_ = lookStart_ = ++offset_;
    return;
  }
  if (offset_ == lookStart_) {
    hash_ = HashState::Indent;
    hashText_.clear();
    hashLine_ = line_;
    hashColumn_ = column();
    hashOffset_ = offset_;
  }
  switch (hash_) {
    case HashState::Indent:
      if (c == '#') {
        hash_ = HashState::Capturing;
      } else if (c != ' ' && c != '\t') {
        hash_ = HashState::None;
        break;
      }
      hashText_ += c;
      if (hashText_.size() == tariff::kMaxLineLength) endHashLine();
      break;
    case HashState::Capturing:
      hashText_ += c;
      if (hashText_.size() == tariff::kMaxLineLength) endHashLine();
      break;
    case HashState::None:
      break;
  }
  ++offset_;
}

void FileSurvey::endHashLine() {
  if (hash_ == HashState::Capturing)
    hashLines_.hashLine(hashLine_, hashColumn_, hashOffset_, hashText_);
  hash_ = HashState::None;
}

void FileSurvey::addUtf8Byte(unsigned char byte) {
  if (utf8Length_ == 0) {
    utf8Length_ = byte >= 0xC2 && byte <= 0xDF   ? 2
                  : byte >= 0xE0 && byte <= 0xEF ? 3
                  : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                 : 0;
    utf8Valid_ = utf8Length_ > 0;
    utf8Pending_.assign(1, static_cast<char>(byte));
    utf8Start_ = offset_;
    utf8Line_ = line_;
    return;
  }
  utf8Pending_ += static_cast<char>(byte);
  char32_t codePoint = 0;
  if ((byte & 0xC0) != 0x80 ||
      (utf8Pending_.size() == utf8Length_ &&
       common::cp437::decodeUtf8(utf8Pending_, codePoint) != utf8Length_)) {
    utf8Valid_ = false;
    utf8Length_ = 0;
    return;
  }
  if (utf8Pending_.size() < utf8Length_) return;
  if (!firstUtf8_) firstUtf8_ = Utf8Character{utf8Start_, utf8Line_, utf8Pending_, codePoint};
  utf8Length_ = 0;
}

void FileSurvey::lookFromHere() {
  endHashLine();
  lookStart_ = offset_;
}

void FileSurvey::finish() {
  endHashLine();
  if (utf8Length_ > 0) {
    utf8Valid_ = false;
    utf8Length_ = 0;
  }
}

}  // namespace tirmo::check

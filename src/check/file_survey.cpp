#include "check/file_survey.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "common/byte_blocks.h"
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
void addMarked(LineEndCount& count, std::uint64_t marked, std::uint64_t ends, LineNumber line) {
  if (marked == 0) return;
  if (count.count == 0) {
    const std::uint64_t before = (std::uint64_t{1} << (8 * byteIndex(marked))) - 1;
    count.firstLine = line + std::popcount(ends & before);
  }
  count.count += static_cast<std::size_t>(std::popcount(marked));
}

}  // namespace

void FileSurvey::add(std::string_view bytes) {
  constexpr std::size_t kWordsAtATime = 2;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (hash_ == HashState::None && utf8Length_ == 0) {
      std::size_t counted = 0;
      if (!afterCr_) counted = addCountedBlocks(bytes.substr(at));
      if (counted == 0)
        counted = addCountedWords(bytes.substr(at, kWordsAtATime * sizeof(std::uint64_t)));
      at += counted;
      if (counted > 0) continue;
    }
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

namespace {

using common::anySet;
using common::loadBlock;
using Block = common::ByteBlock;
constexpr std::size_t kBlocksInGroup = 4;
constexpr std::size_t kGroup = kBlocksInGroup * sizeof(Block);
// Groups counted in the byte counters before they are added up: each adds at most four to a
// counter, which holds 255.
constexpr int kGroupsPerCount = 63;

// The sum of the sixteen byte counters.
std::uint64_t sumOf(Block counts) {
  std::uint64_t halves[2];
  std::memcpy(halves, &counts, sizeof halves);
  const auto sum = [](std::uint64_t eight) {
    const std::uint64_t four = (eight & 0x00FF00FF00FF00FF) + ((eight >> 8) & 0x00FF00FF00FF00FF);
    return (four * 0x0001000100010001) >> 48;
  };
  return sum(halves[0]) + sum(halves[1]);
}

// Where the last CR or LF of bytes stands. A line may be thousands of bytes long, so the bytes
// are looked at sixteen at a time from the end.
std::optional<std::size_t> lastLineEnd(std::string_view bytes) {
  std::size_t end = bytes.size();
  for (; end >= sizeof(Block); end -= sizeof(Block)) {
    const Block block = loadBlock(bytes.data() + end - sizeof(Block));
    if (anySet(reinterpret_cast<Block>((block == '\r') | (block == '\n')))) break;
  }
  while (end > 0) {
    --end;
    if (bytes[end] == '\r' || bytes[end] == '\n') return end;
  }
  return std::nullopt;
}

}  // namespace

// Counts the CRs of each group in byte counters, and the CRs that no LF follows and the LFs that
// follow no CR in the groups that have any. A line end tells nothing more unless the line after
// it begins with a blank, a tab or a number sign; a group with such a line, or with a byte above
// 127 while the file may be UTF-8, is left to the words and bytes. The first LF or CR alone of
// the file is placed byte by byte as well.
std::size_t FileSurvey::addCountedBlocks(std::string_view bytes) {
  const char* const data = bytes.data();
  // The blocks tell of the lines that begin inside them; one that begins with them is looked at
  // here.
  if (bytes.empty() ||
      (offset_ == lookStart_ && (data[0] == ' ' || data[0] == '\t' || data[0] == '#'))) {
    return 0;
  }
  std::size_t at = 0;
  std::uint64_t crs = 0;
  std::uint64_t loneCrs = 0;
  // The LFs that follow no CR, each counted with the group of the byte before it.
  std::uint64_t loneLfs = 0;
  Block crCount{};
  Block loneCrCount{};
  Block loneLfCount{};
  const auto addUp = [&] {
    crs += sumOf(crCount);
    loneCrs += sumOf(loneCrCount);
    loneLfs += sumOf(loneLfCount);
    crCount = loneCrCount = loneLfCount = Block{};
  };
  const auto crsAndNextLfs = [&](std::size_t block) {
    const Block bytesThere = loadBlock(data + block);
    const Block next = loadBlock(data + block + 1);
    return std::pair{reinterpret_cast<Block>(bytesThere == '\r'),
                     reinterpret_cast<Block>(next == '\n')};
  };
  // A byte above 127 is looked at only while the file may be UTF-8; the loop is built for each
  // case, since it is most of the checker's time.
  const auto countGroups = [&](auto mayBeUtf8) {
    for (int groups = 0; at + kGroup < bytes.size(); at += kGroup) {
      Block groupCrs{};
      Block hashesOrHighs{};
      Block unpaired{};
#pragma GCC unroll 4
      for (std::size_t i = 0; i < kBlocksInGroup; ++i) {
        const std::size_t block = at + i * sizeof(Block);
        const auto [cr, nextLf] = crsAndNextLfs(block);
        groupCrs += cr;
        const Block bytesThere = loadBlock(data + block);
        hashesOrHighs |= reinterpret_cast<Block>(bytesThere == '#');
        if constexpr (decltype(mayBeUtf8)::value) hashesOrHighs |= bytesThere & 0x80;
        unpaired |= cr ^ nextLf;
      }
      // Files of CR LF lines alone, the usual kind, have neither in most groups: one test tells.
      if (anySet(hashesOrHighs | unpaired)) {
        if (anySet(hashesOrHighs)) break;
        for (std::size_t i = 0; i < kBlocksInGroup; ++i) {
          const auto [cr, nextLf] = crsAndNextLfs(at + i * sizeof(Block));
          loneCrCount -= cr & ~nextLf;
          loneLfCount -= nextLf & ~cr;
        }
      }
      // A match is a byte of all ones, which is minus one: subtracting it counts it.
      crCount -= groupCrs;
      if (++groups == kGroupsPerCount) {
        addUp();
        groups = 0;
      }
    }
  };
  if (utf8Valid_) {
    countGroups(std::true_type{});
  } else {
    countGroups(std::false_type{});
  }
  if (at == 0) return 0;
  addUp();
  // The LFs were counted one byte on: the first byte's LF follows no CR, since the byte before it
  // is none; the LF after the groups is told with the bytes after them.
  if (data[0] == '\n') ++loneLfs;
  if (data[at] == '\n' && data[at - 1] != '\r') --loneLfs;
  // A CR LF across the end of the groups: its LF is taken with them.
  if (data[at - 1] == '\r' && data[at] == '\n') ++at;
  // A CR in the last byte is told by the next bytes.
  const bool endsInCr = data[at - 1] == '\r';
  if (endsInCr) --loneCrs;
  if ((loneLfs > 0 && loneLineFeeds_.count == 0) ||
      (loneCrs > 0 && loneCarriageReturns_.count == 0)) {
    for (std::size_t i = 0; i < at; ++i)
      addByte(data[i]);
    return at;
  }
  loneLineFeeds_.count += loneLfs;
  loneCarriageReturns_.count += loneCrs;
  line_ += static_cast<LineNumber>(crs + loneLfs);
  if (const std::optional<std::size_t> last = lastLineEnd({data, at}))
    lineStart_ = lookStart_ = offset_ + *last + 1;
  afterCr_ = endsInCr;
  // A line that holds only blanks and tabs so far may yet be one like a marker: the bytes go on
  // with it as they would have from its start.
  if (lookStart_ >= offset_ && lookStart_ < offset_ + at) {
    const std::string_view begun = bytes.substr(lookStart_ - offset_, offset_ + at - lookStart_);
    if (begun.find_first_not_of(" \t") == std::string_view::npos &&
        begun.size() < tariff::kMaxLineLength) {
      hash_ = HashState::Indent;
      hashText_.assign(begun);
      hashLine_ = line_;
      hashColumn_ = static_cast<int>(lookStart_ - lineStart_) + 1;
      hashOffset_ = lookStart_;
    }
  }
  offset_ += at;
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
  utf8Length_ = 0;
  if (codePoint == kByteOrderMark && utf8Start_ == 0) {
    byteOrderMark_ = true;
    return;
  }
  const Utf8Character character{utf8Start_, utf8Line_, utf8Pending_, codePoint};
  if (!firstUtf8_) firstUtf8_ = character;
  if (common::cp437::fromCodePoint(codePoint) != 0) return;
  if (std::any_of(lacking_.begin(), lacking_.end(),
                  [&](const Utf8Character& c) { return c.codePoint == codePoint; })) {
    return;
  }
  if (lacking_.size() < kLackingKept) {
    lacking_.push_back(character);
  } else {
    moreLacking_ = true;
  }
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

// The bytes of a tariff file as a person sees them in an editor, apart from how tirmo reads them:
// the lines as an editor counts them, the kinds of line end, the encoding, the lines that begin
// with a number sign. The survey is told the bytes once, in order, as the reader takes them, and
// keeps only what it counts, never the file: its memory is the same for any size of file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tirmo::check {

// A line's number: a file of 2 GB holds more lines than an int counts.
using LineNumber = std::int64_t;

// How often a kind of line end occurs, and the line the first one ends.
struct LineEndCount {
  std::size_t count = 0;
  LineNumber firstLine = 0;
  void add(LineNumber line) {
    if (count++ == 0) firstLine = line;
  }
};

// A character of more than one byte in UTF-8: where it stands, its bytes and its code point.
struct Utf8Character {
  std::uint64_t offset;
  LineNumber line;
  std::string bytes;
  char32_t codePoint;
};

// Told of every line whose first character other than blanks and tabs is a number sign (the lines
// that may be meant as markers), once the line has ended or filled 255 bytes.
class HashLines {
 public:
  // text: the line from its first byte, up to its line end or its first 255 bytes; column is
  // where it begins on its line, 1 but after a Ctrl-Z.
  virtual void hashLine(LineNumber line, int column, std::uint64_t offset,
                        std::string_view text) = 0;

 protected:
  ~HashLines() = default;
};

class FileSurvey {
 public:
  explicit FileSurvey(HashLines& hashLines) : hashLines_(hashLines) {}

  // The next bytes of the file.
  void add(std::string_view bytes);
  // The bytes after the last ones given are looked at as the start of a line, though an editor
  // shows them on the line before: the rest of the line after a Ctrl-Z, which is all tirmo would
  // read of it if it read on.
  void lookFromHere();
  // The file has ended.
  void finish();

  // Where the next byte stands: its offset, the number of its line counting from 1 (CR LF, a LF
  // alone and a CR alone each end a line), its character on the line counting from 1, and
  // whether it begins its line.
  std::uint64_t offset() const { return offset_; }
  LineNumber line() const { return line_; }
  int column() const { return static_cast<int>(offset_ - lineStart_) + 1; }
  bool atLineStart() const { return offset_ == lineStart_; }

  // LFs that do not follow a CR.
  const LineEndCount& loneLineFeeds() const { return loneLineFeeds_; }
  // CRs that no LF follows, other than a CR as the last byte of the file.
  const LineEndCount& loneCarriageReturns() const { return loneCarriageReturns_; }
  // Once finished: the first character of more than one byte but a byte-order mark at the start,
  // when every byte above 127 of the file belongs to a well-formed UTF-8 character; nothing when
  // there is no such character or a byte is no UTF-8.
  std::optional<Utf8Character> utf8() const { return utf8Valid_ ? firstUtf8_ : std::nullopt; }
  // Whether the file begins with UTF-8's byte-order mark (EF BB BF), as Notepad begins UTF-8.
  bool byteOrderMark() const { return byteOrderMark_; }
  // While the file may be UTF-8: the first of each character code page 437 lacks, in the order
  // of the file, the first kLackingKept of them; and whether there are more.
  const std::vector<Utf8Character>& lackingInCp437() const { return lacking_; }
  bool moreLackingInCp437() const { return moreLacking_; }
  static constexpr std::size_t kLackingKept = 5;

 private:
  enum class HashState { None, Indent, Capturing };

  void addByte(char c);
  // The bytes of words that need nothing but counting, eight at a time; returns how many.
  std::size_t addCountedWords(std::string_view bytes);
  // The same sixty-four bytes at a time, for as long as no line in them begins with a blank, a
  // tab or a number sign and no byte in them may be UTF-8; returns how many.
  std::size_t addCountedBlocks(std::string_view bytes);
  void endHashLine();
  void addUtf8Byte(unsigned char byte);

  HashLines& hashLines_;
  std::uint64_t offset_ = 0;
  std::uint64_t lineStart_ = 0;
  std::uint64_t lookStart_ = 0;  // where a line is looked at from: its start, or after a Ctrl-Z
  LineNumber line_ = 1;
  bool afterCr_ = false;  // the last byte was a CR
  LineEndCount loneLineFeeds_;
  LineEndCount loneCarriageReturns_;

  HashState hash_ = HashState::Indent;
  std::string hashText_;
  LineNumber hashLine_ = 1;
  int hashColumn_ = 1;
  std::uint64_t hashOffset_ = 0;

  bool utf8Valid_ = true;
  std::string utf8Pending_;     // the bytes so far of a character of more than one byte
  std::size_t utf8Length_ = 0;  // of that character, from its first byte; 0 between characters
  std::uint64_t utf8Start_ = 0;
  LineNumber utf8Line_ = 1;
  std::optional<Utf8Character> firstUtf8_;
  bool byteOrderMark_ = false;
  std::vector<Utf8Character> lacking_;
  bool moreLacking_ = false;
  static constexpr char32_t kByteOrderMark = 0xFEFF;
};

}  // namespace tirmo::check

// The bytes of a tariff file as a person sees them in an editor, apart from how tirmo reads them:
// the lines as an editor counts them, the kinds of line end, the encoding, a Ctrl-Z. The checker
// takes its line numbers and its hints from here; what tirmo makes of the file comes from the
// reader alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tirmo::check {

// How often a kind of line end occurs, and the offset of the first one.
struct LineEndCount {
  std::size_t count = 0;
  std::uint64_t first = 0;
  void add(std::uint64_t offset) {
    if (count++ == 0) first = offset;
  }
};

// Where the first character of more than one byte stands when every byte above 127 of text belongs
// to a well-formed UTF-8 character; nothing when there is no such character or a byte is no UTF-8.
std::optional<std::uint64_t> firstUtf8Character(std::string_view text);

class FileSurvey {
 public:
  explicit FileSurvey(std::string bytes);

  // The number of the line that holds the byte at offset, counting from 1, where CR LF, a LF
  // alone and a CR alone each end a line.
  int lineAt(std::uint64_t offset) const;
  // Line number's text, without its line end, and the offset of its first byte.
  std::string_view line(int number) const;
  std::uint64_t lineStart(int number) const {
    return starts_[static_cast<std::size_t>(number - 1)];
  }
  int lineCount() const { return static_cast<int>(starts_.size()); }
  std::string_view bytes() const { return bytes_; }

  const LineEndCount& loneLineFeeds() const { return loneLineFeeds_; }
  const LineEndCount& loneCarriageReturns() const { return loneCarriageReturns_; }
  // Where the first Ctrl-Z stands, the end of the file for tirmo.
  std::optional<std::uint64_t> ctrlZ() const { return ctrlZ_; }
  // The file's firstUtf8Character: when there is one, the file is UTF-8 text rather than code
  // page 437.
  std::optional<std::uint64_t> utf8() const { return utf8_; }

 private:
  std::string bytes_;
  std::vector<std::uint64_t> starts_;  // offset of each line's first byte
  LineEndCount loneLineFeeds_;
  LineEndCount loneCarriageReturns_;
  std::optional<std::uint64_t> ctrlZ_;
  std::optional<std::uint64_t> utf8_;
};

}  // namespace tirmo::check

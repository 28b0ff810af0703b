// The survey counts most of a file sixty-four or eight bytes at a time and the rest byte by byte.
// Held here against itself told the same bytes one at a time, which leaves it no choice but the
// bytes, and against a plain count: random files of the bytes that decide the count (CR, LF,
// number signs, blanks, tabs, code page 437 and UTF-8 letters, long plain runs, runs of lines) told
// whole and in random pieces must give the same lines, columns, lone line ends, UTF-8 verdict and
// lines that begin with a number sign.
//
// One file is drawn for every 250 cases of the differential run (see support/random_cases.h).
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "check/file_survey.h"
#include "support/random_cases.h"

namespace tirmo::check {
namespace {

using testing::RandomCases;

constexpr std::uint64_t kCasesPerFile = 250;

struct Seen final : HashLines {
  std::vector<std::string> lines;
  void hashLine(LineNumber line, int column, std::uint64_t offset, std::string_view text) override {
    std::ostringstream out;
    out << line << ':' << column << '@' << offset << ' ' << text;
    lines.push_back(out.str());
  }
};

// What the survey ends with, and where it stood after each piece.
std::string surveyed(std::string_view file, const std::vector<std::size_t>& cuts) {
  Seen seen;
  FileSurvey survey(seen);
  std::ostringstream out;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    survey.add(file.substr(from, cut - from));
    from = cut;
    out << survey.offset() << ':' << survey.line() << ':' << survey.column() << ' ';
  }
  survey.add(file.substr(from));
  survey.finish();
  out << "\nline " << survey.line() << " column " << survey.column() << "\nLF alone "
      << survey.loneLineFeeds().count << " first on " << survey.loneLineFeeds().firstLine
      << "\nCR alone " << survey.loneCarriageReturns().count << " first on "
      << survey.loneCarriageReturns().firstLine << "\nUTF-8 "
      << (survey.utf8() ? std::to_string(survey.utf8()->offset) + " " +
                              std::to_string(survey.utf8()->line) + " " + survey.utf8()->bytes
                        : "none");
  for (const std::string& line : seen.lines)
    out << '\n' << line;
  return out.str();
}

// The last line's number by a plain count: CR LF, a CR alone and a LF alone each end a line.
LineNumber plainLines(std::string_view file) {
  LineNumber line = 1;
  for (std::size_t at = 0; at < file.size(); ++at)
    line += file[at] == '\r' || (file[at] == '\n' && (at == 0 || file[at - 1] != '\r')) ? 1 : 0;
  return line;
}

std::string randomFile(RandomCases& random) {
  static constexpr std::array<std::string_view, 14> kPieces = {
      "\r\n", "\r\n", "\r",   "\n",       "#",        "# vain", "  # Paik",
      "\t#",  " ",    "\x84", "\xC3\xA4", "\xE2\x82", "x",      ";"};
  std::string bytes;
  const auto pieces = random.between(0, 60);
  for (std::int64_t i = 0; i < pieces; ++i) {
    if (random.oneIn(4)) {
      bytes.append(static_cast<std::size_t>(random.between(1, 300)), random.oneIn(2) ? 'x' : ' ');
    } else if (random.oneIn(8)) {
      // Lines of every kind of end, short and long, as whole files of them are.
      static constexpr std::array<std::string_view, 3> kEnds = {"\r\n", "\n", "\r"};
      const std::string_view end = kEnds[static_cast<std::size_t>(random.between(0, 2))];
      const auto length = static_cast<std::size_t>(random.between(0, 2) * random.between(0, 40));
      for (auto run = random.between(1, 100); run > 0; --run)
        bytes.append(length, ';').append(end);
    } else {
      bytes += kPieces[static_cast<std::size_t>(random.between(0, kPieces.size() - 1))];
    }
  }
  return bytes;
}

TEST(FileSurvey, CountsAlikeInBlocksWordsAndBytes) {
  RandomCases random;
  for (std::uint64_t number = 0; number < random.count() / kCasesPerFile; ++number) {
    const std::string file = randomFile(random);
    std::vector<std::size_t> everyByte;
    for (std::size_t at = 1; at < file.size(); ++at)
      everyByte.push_back(at);
    std::vector<std::size_t> pieces;
    for (std::size_t at = 0; !file.empty();) {
      at += static_cast<std::size_t>(random.between(1, 200));
      if (at >= file.size()) break;
      pieces.push_back(at);
    }
    const std::string byBytes = surveyed(file, everyByte);
    const std::string whole = surveyed(file, {});
    // The places after each piece are told only for the pieces; compare the ends.
    const auto end = [](const std::string& text) { return text.substr(text.find('\n')); };
    if (end(whole) != end(byBytes) || end(surveyed(file, pieces)) != end(byBytes) ||
        byBytes.find("\nline " + std::to_string(plainLines(file)) + " ") == std::string::npos) {
      random.mismatch(number, "whole:" + end(whole) + "\nin pieces:" + end(surveyed(file, pieces)) +
                                  "\nbyte by byte:" + end(byBytes));
    }
  }
  EXPECT_EQ(random.mismatches(), 0U) << random.summary();
}

}  // namespace
}  // namespace tirmo::check

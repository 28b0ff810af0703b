#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/failure.h"
#include "support/temp_dir.h"
#include "tariff/tariff_file.h"

namespace tirmo::tariff {
namespace {

using common::FailureNumber;

struct LineCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> lines;  // every line the bytes give, before reading fails
};

const std::string k253(253, 'x');
const std::string k254(254, 'x');

std::vector<LineCase> lineCases() {
  return {
      {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"lone CR", "ab\rcd\r", {"ab", "cd"}},
      {"CR and several LFs", "ab\r\n\n\ncd\r\n", {"ab", "cd"}},
      {"two CR LF give an empty line", "ab\r\n\r\ncd\r\n", {"ab", "", "cd"}},
      {"a CR first is an empty line", "\r\nab", {"", "ab"}},
      {"LF only", "ab\ncd\n", {"ab\ncd\n"}},
      {"CR after a stored LF is kept", "ab\n\rcd\r\nef", {"ab\n\rcd", "ef"}},
      {"LF CR LF", "\n\r\n", {"\n\r\n"}},
      {"Ctrl-Z in the middle", "ab\r\ncd\x1A\r\nef\r\n", {"ab", "cd"}},
      {"Ctrl-Z after the last line", "ab\r\n\x1A", {"ab"}},
      {"Ctrl-Z first",
       "\x1A"
       "ab\r\n",
       {}},
      {"empty file", "", {}},
      {"last line without line end", "ab\r\ncd", {"ab", "cd"}},
      {"line end cut by the end of the file", "ab\r", {"ab"}},
      {"255 characters and CR LF", k254 + "y\r\ncd", {k254 + "y", "y", "cd"}},
      {"254 characters and CR LF", k254 + "\r\ncd", {k254, "cd"}},
      {"300 characters",
       k254 + "y" + std::string(45, 'z') + "\r\ncd",
       {k254 + "y", "y" + std::string(45, 'z'), "cd"}},
      {"255th a comma", k254 + ",cd\r\n", {k254 + ",", "cd"}},
      {"255th a blank, blanks and tabs, comma", k254 + "  \t ,cd", {k254 + " ", "cd"}},
      {"255th a tab, CR LF LF", k254 + "\t\r\n\ncd", {k254 + "\t", "cd"}},
      {"255th a quote, blanks, other", k254 + "\"  cd", {k254 + "\"", "cd"}},
      {"255th a blank, LF LF LF", k254 + " \n\n\ncd", {k254 + " ", "cd"}},
      {"255th a blank, LF CR LF", k254 + "  \n\r\ncd", {k254 + " ", "cd"}},
      {"255th a blank, LF and other", k254 + " \ncd", {k254 + " ", "\ncd"}},
      {"255th a blank, blanks to the end", k254 + "   ", {k254 + " "}},
      {"255th a LF, CR LF", k254 + "\n\r\n\ncd", {k254 + "\n", "cd"}},
      {"255th a LF, LF", k254 + "\n\ncd", {k254 + "\n", "cd"}},
      {"255th a LF, other", k254 + "\ncd", {k254 + "\n", "cd"}},
      {"255th a LF, comma", k254 + "\n,cd", {k254 + "\n", ",cd"}},
      {"255th a kept CR, LFs", k253 + "\n\r\n\ncd", {k253 + "\n\r", "cd"}},
      {"255th a kept CR, other", k253 + "\n\rcd", {k253 + "\n\r", "cd"}},
      {"255th an other, at the end", k254 + "y", {k254 + "y", "y"}},
  };
}

void expectLines(const std::string& bytes, const std::vector<std::string>& expected,
                 const std::string& name) {
  testing::TempDir directory;
  directory.write("lines", bytes);
  TariffFile file("lines");
  std::string line;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // A line that fills its 255 characters is cut there, whatever follows.
    EXPECT_EQ(readFileLine(file, line), expected[i].size() == kMaxLineLength)
        << name << ": line " << i + 1;
    EXPECT_EQ(line, expected[i]) << name << ": line " << i + 1;
  }
  try {
    readFileLine(file, line);
    ADD_FAILURE() << name << ": a read after the last line gave \"" << line << "\"";
  } catch (const common::RunTimeFailure& failure) {
    EXPECT_EQ(failure.number, FailureNumber::InputPastEnd) << name;
  }
}

// Every byte taken is told to the tee once, in order; the reader's end at a Ctrl-Z is told where
// it stands, and reading on past it gives the rest of the file, later Ctrl-Zs as bytes, across a
// refill of the buffer too.
TEST(TariffFile, TellsTheBytesTakenAndReadsOnPastCtrlZ) {
  struct Tee final : TakenBytes {
    std::string bytes;
    void taken(std::string_view more) override { bytes += more; }
  };
  const std::string before = std::string(70'000, 'a') + "\r\n";
  const std::string after =
      "\x1A"
      "cd\x1A" +
      std::string(70'000, 'e');
  testing::TempDir directory;
  directory.write("lines", before + after);
  TariffFile file("lines");
  Tee tee;
  file.teeTo(&tee);
  std::string line;
  while (!file.lookahead().empty())
    readFileLine(file, line);
  EXPECT_EQ(tee.bytes, before);
  EXPECT_EQ(file.ctrlZ(), before.size());
  file.passCtrlZ();
  for (auto bytes = file.lookahead(); !bytes.empty(); bytes = file.lookahead())
    file.take(bytes.size());
  EXPECT_EQ(tee.bytes, before + after);
  EXPECT_EQ(file.offset(), before.size() + after.size());
}

TEST(ReadFileLine, LineEndsAndLimits) {
  for (const auto& [name, bytes, lines] : lineCases())
    expectLines(bytes, lines, name);
}

// The same lines with the end of the read buffer falling on each of their bytes, so that every
// look past a line end also happens across a refill. The filler before them ends in a line cut
// after a comma, which takes nothing of what follows.
TEST(ReadFileLine, SameLinesAcrossTheReadBuffer) {
  constexpr std::size_t kBuffer = 64 * 1024;
  const std::string cutAfterComma = k254 + ",";
  for (const auto& [name, bytes, lines] : lineCases()) {
    for (std::size_t at = 0; at <= bytes.size(); ++at) {
      if (at > 8 && at + 8 < bytes.size() && (at < 250 || at > 262)) continue;
      std::string filler;
      std::vector<std::string> expected;
      for (std::size_t left = kBuffer - at - cutAfterComma.size(); left > 0;) {
        const std::size_t length = left >= 200 ? 98 : left - 2;
        expected.emplace_back(length, 'a');
        filler += expected.back() + "\r\n";
        left -= length + 2;
      }
      filler += cutAfterComma;
      expected.push_back(cutAfterComma);
      expected.insert(expected.end(), lines.begin(), lines.end());
      expectLines(filler + bytes, expected, name + ", buffer ending at byte " + std::to_string(at));
    }
  }
}

}  // namespace
}  // namespace tirmo::tariff

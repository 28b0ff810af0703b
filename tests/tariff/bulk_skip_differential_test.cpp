// The reader passes over lines that cannot be a marker in bulk. Held here against the plain
// reading of the same files one readFileLine at a time: random files built from the bytes that
// decide where lines begin and end (CR, LF, "#", blanks, tabs, quotes, commas, Ctrl-Z, lines near
// 255 characters, long runs of line ends, the markers) must give the same marker lines, the same
// value lines at the same offsets and the same end.
//
// One file is drawn for every 250 cases of the differential run (see support/random_cases.h).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "support/random_cases.h"
#include "support/temp_dir.h"
#include "tariff/tariff_file.h"
#include "tariff/tariff_reader.h"

namespace tirmo::tariff {
namespace {

using testing::RandomCases;

constexpr std::uint64_t kCasesPerFile = 250;

struct Line {
  std::uint64_t offset;
  std::string text;
  bool operator==(const Line&) const = default;
};

// What a read gives: the marker line and value lines of each group as far as it got, where the
// read stood at its end, and whether it ran out of file.
struct Reading {
  std::vector<Line> lines;
  std::uint64_t end = 0;
  bool pastEnd = false;
  bool operator==(const Reading&) const = default;
};

// The reader with its bulk passes, as the checker hears it.
class Recorder final : public ReadObserver {
 public:
  explicit Recorder(Reading& reading) : reading_(reading) {}
  void searchBegins(const TariffGroup&, std::uint64_t) override {}
  void lineBegins(std::uint64_t) override {}
  void lineCut(std::uint64_t, std::string_view, std::uint64_t) override {}
  void markerLine(const TariffGroup&, std::uint64_t offset, std::string_view line) override {
    reading_.lines.push_back({offset, std::string(line)});
  }
  void valueLine(const TariffGroup&, int, std::uint64_t offset, std::string_view line) override {
    reading_.lines.push_back({offset, std::string(line)});
  }
  void valueStored(const TariffGroup&, int) override {}
  void readEnds(std::optional<common::FailureNumber>, std::uint64_t,
                std::optional<std::uint64_t>) override {}

 private:
  Reading& reading_;
};

Reading readInBulk() {
  Reading reading;
  Recorder recorder(reading);
  TariffTable table;
  TariffFile file("TIRMO.CFG");
  try {
    readTariffs(table, file, recorder);
  } catch (const common::RunTimeFailure& failure) {
    EXPECT_EQ(failure.number, common::FailureNumber::InputPastEnd);
    reading.pastEnd = true;
  }
  reading.end = file.offset();
  return reading;
}

// Every line of the file one readFileLine at a time, then the groups found among them.
Reading readLineByLine() {
  TariffFile file("TIRMO.CFG");
  std::vector<Line> all;
  std::string text;
  try {
    for (;;) {
      const std::uint64_t offset = file.offset();
      readFileLine(file, text);
      all.push_back({offset, text});
    }
  } catch (const common::RunTimeFailure&) {
  }
  Reading reading;
  auto next = all.begin();
  for (const TariffGroup& group : kTariffGroups) {
    while (next != all.end() && !next->text.starts_with(group.marker))
      ++next;
    for (int line = 0; line <= group.valueLines; ++line) {
      if (next == all.end()) {
        reading.pastEnd = true;
        reading.end = file.offset();
        return reading;
      }
      reading.lines.push_back(*next++);
    }
  }
  reading.end = next == all.end() ? file.offset() : next->offset;
  return reading;
}

// A random stretch of the bytes that matter to where lines begin and end.
std::string junk(RandomCases& random, bool large) {
  static constexpr std::array<std::string_view, 16> kPieces = {
      "\r", "\n", "\r\n", "\r\n\r\n", "\n\r", "#",  "# ",    " ",
      "\t", "\"", ",",    "x",        "abc",  "25", "#Muut", "# vain"};
  std::string bytes;
  const auto pieces = random.between(0, large ? 400 : 12);
  for (std::int64_t i = 0; i < pieces; ++i) {
    switch (random.between(0, 9)) {
      case 0: {
        static constexpr std::string_view kFill = "x ,\n\"\t#\r";
        const auto length = static_cast<std::size_t>(random.between(240, 260));
        bytes.append(length, kFill[static_cast<std::size_t>(random.between(0, 7))]);
        break;
      }
      case 1:
        if (random.oneIn(large ? 20 : 3)) {
          std::string run;
          for (auto n = random.between(1, large ? 30000 : 300); n > 0; --n)
            run += random.oneIn(3) ? "\r" : "\r\n";
          bytes += run;
        } else {
          bytes.append(static_cast<std::size_t>(random.between(1, large ? 4000 : 300)), 'y');
        }
        break;
      case 2:
        if (random.oneIn(large ? 500 : 40)) bytes += '\x1A';
        break;
      default:
        bytes += kPieces[static_cast<std::size_t>(random.between(0, kPieces.size() - 1))];
    }
  }
  return bytes;
}

// A file whose groups mostly come in order, with random stretches between and inside them; now
// and then a marker is left out or misplaced. In one file of twenty, the stretch before one of the
// markers is larger than the read buffer.
std::string randomFile(RandomCases& random) {
  const std::int64_t large = random.oneIn(20) ? random.between(0, kTariffGroups.size()) : -1;
  std::string bytes;
  for (std::int64_t group = 0; group < std::ssize(kTariffGroups); ++group) {
    bytes += junk(random, group == large);
    const TariffGroup& at = kTariffGroups[static_cast<std::size_t>(group)];
    if (!random.oneIn(30)) bytes += std::string(at.marker) + junk(random, false) + "\r\n";
    for (int line = 0; line < at.valueLines; ++line)
      bytes += junk(random, false) + (random.oneIn(4) ? "" : "\r\n");
  }
  return bytes + junk(random, large == std::ssize(kTariffGroups));
}

std::string described(const Reading& reading) {
  std::ostringstream out;
  for (const auto& [offset, text] : reading.lines)
    out << offset << ": " << ::testing::PrintToString(text) << "\n";
  out << (reading.pastEnd ? "past the end at " : "done at ") << reading.end << "\n";
  return out.str();
}

TEST(BulkSkip, SameGroupsAsLineByLine) {
  RandomCases random;
  for (std::uint64_t file = 0; file < random.count() / kCasesPerFile; ++file) {
    testing::TempDir directory;
    const std::string bytes = randomFile(random);
    directory.write("TIRMO.CFG", bytes);
    const Reading expected = readLineByLine();
    const Reading actual = readInBulk();
    if (actual != expected) {
      random.mismatch(file, "file " + ::testing::PrintToString(bytes.substr(0, 2000)) +
                                "\nline by line:\n" + described(expected) + "in bulk:\n" +
                                described(actual));
    }
  }
  EXPECT_EQ(random.mismatches(), 0U) << random.summary();
}

}  // namespace
}  // namespace tirmo::tariff

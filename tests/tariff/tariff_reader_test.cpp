/*
 * Tests that turn one standard list of tariff lines into file bytes, have the reader fill a table
 * from them and compare it with a table worked out through the exact model. Tables are compared as
 * lists of text in file order, so a failed read can be stated as the number of fields stored
 * before it, with the old values still in the rest. The later tests put entries in a temporary
 * directory and check which one is opened, how opening fails and that reading leaves the file as
 * it was.
 */
#include "tariff/tariff_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "common/cp437.h"
#include "common/failure.h"
#include "support/exact_model.h"
#include "support/tariff_read.h"
#include "support/temp_dir.h"

namespace tirmo::tariff {
namespace {

using common::FailureNumber;
using common::cp437::fromUtf8;
using testing::CycleReads;
using testing::readTariffFile;
using testing::TempDir;
using testing::exact::nearestExtended;
using testing::exact::scaledByPowerOfTen;

const std::string kTariffName = "TIRMO.CFG";

// A complete tariff file, one entry a line, with comments, words after the markers and a
// subnormal rate.
std::vector<std::string> standardLines() {
  return {
      fromUtf8("; Hinnat ovat penneinä"),
      fromUtf8("# vain kerran puhelua kohden"),
      "25",
      ";",
      fromUtf8("# Paikallispuhelun yksikkö"),
      "12.3",
      fromUtf8("# essä näkyvät ajat"),
      fromUtf8("Arkisin 8-17"),
      fromUtf8("Arkisin 17-22"),
      fromUtf8("Öisin 22-8"),
      fromUtf8("Pyhinä"),
      fromUtf8("# rää, ei käytössä"),
      "2.5",
      fromUtf8("# Kaukopuhelu, 10 ensimmäistä"),
      "30",
      "20.5",
      "15",
      "1E-40",
      fromUtf8("# Muut yksiköt"),
      "25",
      "17",
      "12.25",
      "-8",
  };
}

// The float a field holds, rounded once from the extended value; every value here fits.
float nearestFloat(const testing::exact::ExtendedBits& value) {
  return testing::exact::toFloat(value).value();
}

// Goes through the extended value, as a value line does on its way to a float field. Rounding the
// decimal straight to a float can differ in the last bit when the extended rounding lands on a
// float tie.
float nearest(const std::string& decimal) {
  return nearestFloat(nearestExtended(decimal));
}

TariffTable standardTable() {
  TariffTable table;
  table.perCallCharge = nearest("25");
  table.perUnitCharge = nearest("12.3");
  table.bandLabel = {fromUtf8("Arkisin 8-17"), fromUtf8("Arkisin 17-22"), fromUtf8("Öisin 22-8"),
                     fromUtf8("Pyhinä")};
  // The line says 2.5: a tie goes to the even neighbour, so 2 and not 3.
  table.ignoredValue = 2;
  table.bandFirstRate = {nearest("30"), nearest("20.5"), nearest("15"),
                         nearestFloat(scaledByPowerOfTen(1, -40))};
  table.bandLaterRate = {nearest("25"), nearest("17"), nearest("12.25"), nearest("-8")};
  return table;
}

// What a table holds before a read, so that every field a read stores shows.
TariffTable oldTable() {
  TariffTable table;
  table.perCallCharge = table.perUnitCharge = 777;
  table.bandLabel = {"old", "old", "old", "old"};
  table.ignoredValue = 777;
  table.bandFirstRate = table.bandLaterRate = {777, 777, 777, 777};
  return table;
}

// Every field as text, in the order the file fills them; floats exactly, in hex.
std::vector<std::string> fields(const TariffTable& table) {
  // Hex notation writes the exact value, so floats that differ only in the last bit, or 0 and -0,
  // give different texts.
  const auto number = [](float value) {
    std::ostringstream out;
    out << std::hexfloat << value;
    return out.str();
  };
  // Tests use the positions as numbers: 0 and 1 are the charges, 2 to 5 the labels, 6
  // ignoredValue, 7 to 10 the first rates and 11 to 14 the later ones. If this order departs from
  // the order of storing, the counts in the failure cases lose their meaning.
  std::vector<std::string> all = {number(table.perCallCharge), number(table.perUnitCharge)};
  for (const auto& label : table.bandLabel)
    all.push_back(common::cp437::toUtf8(label));
  all.push_back(std::to_string(table.ignoredValue));
  for (float rate : table.bandFirstRate)
    all.push_back(number(rate));
  for (float rate : table.bandLaterRate)
    all.push_back(number(rate));
  return all;
}

// The first `stored` fields of the standard table, the rest as they were before the read.
std::vector<std::string> fieldsStoredBefore(std::size_t stored) {
  auto expected = fields(standardTable());
  const auto old = fields(oldTable());
  std::copy(old.begin() + static_cast<std::ptrdiff_t>(stored), old.end(),
            expected.begin() + static_cast<std::ptrdiff_t>(stored));
  return expected;
}

std::string joined(const std::vector<std::string>& lines, const std::string& lineEnd = "\r\n") {
  std::string bytes;
  for (const auto& line : lines)
    bytes += line + lineEnd;
  return bytes;
}

// Swaps the first line equal to from, which has to be in the list, for the lines of to, or removes
// it when to is empty. "25" stands both for perCallCharge and for the first later rate; replacing
// it changes the charge alone.
std::vector<std::string> replaced(std::vector<std::string> lines, const std::string& from,
                                  const std::vector<std::string>& to) {
  const auto at = std::find(lines.begin(), lines.end(), from);
  EXPECT_NE(at, lines.end()) << "no line " << from;
  lines.insert(lines.erase(at), to.begin(), to.end());
  return lines;
}

// Lines that look like a marker but are not it: no blank, other capitals, indented, cut short,
// or in UTF-8 rather than code page 437.
std::vector<std::string> decoysOf(const std::string& marker) {
  std::string capitals = marker;
  // The cast matters for code page 437: ä is byte 0x84, negative where char is signed, and toupper
  // is undefined for negative values other than EOF.
  for (char& c : capitals)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::vector<std::string> decoys = {"#" + marker.substr(2), capitals, " " + marker,
                                     marker.substr(0, 5)};
  // A marker in plain ASCII is the same in both encodings; adding it would put a real marker among
  // the decoys, and the line after it would be taken as a value.
  if (const auto utf8 = common::cp437::toUtf8(marker); utf8 != marker) decoys.push_back(utf8);
  return decoys;
}

struct Outcome {
  std::optional<FailureNumber> failure;
  std::vector<std::string> fields;
};

// Starts from the old values so that a field left alone can be told from one stored. The file must
// stay open after a failed read as well, since the failure cases come through here too.
Outcome readFile(const std::string& bytes) {
  const auto read = readTariffFile(bytes, oldTable());
  EXPECT_TRUE(read.leftOpen) << "the file is left open for the next cycle to close";
  return {read.failure, fields(read.table)};
}

TEST(ReadTariffs, FormsThatReadTheStandardTable) {
  const auto lines = standardLines();
  std::vector<std::string> decoyed;
  // A true marker out of turn: while "# vain" is being looked for, "# Paik" is passed over like
  // any other line.
  decoyed.push_back("# Paik");
  for (const auto& line : lines) {
    const bool marker = line.size() >= 6 && line[0] == '#';
    if (marker) {
      const auto decoys = decoysOf(line.substr(0, 6));
      decoyed.insert(decoyed.end(), decoys.begin(), decoys.end());
    }
    decoyed.push_back(line);
  }
  const std::string crlf = joined(lines);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"CR LF", crlf},
      {"lone CR", joined(lines, "\r")},
      {"CR LF LF LF", joined(lines, "\r\n\n\n")},
      {"no line end after the last value", crlf.substr(0, crlf.size() - 2)},
      {"Ctrl-Z after the last value", crlf + '\x1A' + "99\r\n"},
      {"lines after the last value", crlf + "99\r\n# vain\r\n"},
      {"decoy markers before every marker", joined(decoyed)},
  };
  for (const auto& [name, bytes] : cases) {
    const auto outcome = readFile(bytes);
    EXPECT_EQ(outcome.failure, std::nullopt) << name;
    EXPECT_EQ(outcome.fields, fields(standardTable())) << name;
  }
}

TEST(ReadTariffs, FailuresKeepTheFieldsStoredBeforeThem) {
  const auto lines = standardLines();
  const auto without = [&](const std::string& from) { return joined(replaced(lines, from, {})); };
  const auto with = [&](const std::string& from, const std::string& to) {
    return joined(replaced(lines, from, {to}));
  };
  const std::string rates = fromUtf8("# Kaukopuhelu, 10 ensimmäistä");
  struct Case {
    std::string name;
    std::string bytes;
    FailureNumber failure;
    std::size_t stored;
  };
  // The counts follow the field order: 1 once the value under "# vain" is in, 2 after "# Paik", 6
  // after the labels, 7 after ignoredValue, 11 after the first rates. A value that overflows is
  // not counted: 3.5E38, above the largest float of about 3.4E38, is the second of the first rates
  // and leaves 7 + 1 = 8. With LF alone no marker starts a line, so nothing is stored.
  const std::vector<Case> cases = {
      {"empty file", "", FailureNumber::InputPastEnd, 0},
      {"no blank after #", with(lines[1], "#vain kerran"), FailureNumber::InputPastEnd, 0},
      {"other capitals", with(lines[4], "# PAIK"), FailureNumber::InputPastEnd, 1},
      {"UTF-8 marker", with(lines[6], "# essä"), FailureNumber::InputPastEnd, 2},
      {"indented marker", with(lines[11], " " + lines[11]), FailureNumber::InputPastEnd, 6},
      {"marker in small letters", with(rates, "# kauk"), FailureNumber::InputPastEnd, 7},
      {"marker cut short", with(lines[18], "# Muu"), FailureNumber::InputPastEnd, 11},
      {"# Paik only before # vain",
       joined(replaced(replaced(lines, lines[4], {}), lines[1], {lines[4], lines[1]})),
       FailureNumber::InputPastEnd, 1},
      {"one value line short", without(lines.back()), FailureNumber::InputPastEnd, 14},
      {"ends after three labels", joined({lines.begin(), lines.begin() + 10}),
       FailureNumber::InputPastEnd, 5},
      {"Ctrl-Z before the rates", with(rates, "\x1A" + rates), FailureNumber::InputPastEnd, 7},
      {"LF-only line ends", joined(lines, "\n"), FailureNumber::InputPastEnd, 0},
      {"3E9 for ignoredValue", with("2.5", "3E9"), FailureNumber::Overflow, 6},
      {"1E306 for perCallCharge", with("25", "1E306"), FailureNumber::Overflow, 0},
      {"3.5E38 for a rate", with("20.5", "3.5E38"), FailureNumber::Overflow, 8},
  };
  for (const auto& [name, bytes, failure, stored] : cases) {
    const auto outcome = readFile(bytes);
    EXPECT_EQ(outcome.failure, failure) << name;
    EXPECT_EQ(outcome.fields, fieldsStoredBefore(stored)) << name;
  }
}

TEST(ReadTariffs, ValueLinesAreTakenAsTheyCome) {
  // The line after "# vain" is taken as the charge even though it is a marker, and is used up by
  // that. The next line then serves as the marker with 7 below it, and the standard marker and its
  // 12.3 are skipped in the search for "# essä".
  auto lines = replaced(standardLines(), "25", {"# Paik", fromUtf8("# Paikallispuhelu"), "7"});
  lines = replaced(lines, "2.5", {""});
  const auto outcome = readFile(joined(lines));
  ASSERT_EQ(outcome.failure, std::nullopt);
  TariffTable expected = standardTable();
  expected.perCallCharge = 0;  // "# Paik" as a number, and no marker any more
  expected.perUnitCharge = 7;
  expected.ignoredValue = 0;  // the empty line
  EXPECT_EQ(outcome.fields, fields(expected));
}

TEST(ReadTariffs, LongBandLabelSpillsIntoTheNextValueLine) {
  // A label line is cut at 255 characters. Of the 300 here, the first label takes the 254 a's and
  // the b; the next label starts at that same b, not after it, and holds 46 characters.
  const std::string first(254, 'a');
  const std::string rest = "b" + std::string(45, 'c');
  const auto lines = standardLines();
  {
    const auto outcome = readFile(joined(replaced(lines, lines[7], {first + rest})));
    ASSERT_EQ(outcome.failure, std::nullopt);
    auto expected = fields(standardTable());
    expected[2] = first + "b";
    expected[3] = rest;
    // The spilled rest uses up one label, so the following lines move down by one, and "Pyhinä",
    // now a fifth line, is skipped on the way to "# rää".
    expected[4] = common::cp437::toUtf8(lines[8]);
    expected[5] = common::cp437::toUtf8(lines[9]);
    EXPECT_EQ(outcome.fields, expected) << "a long first label";
  }
  {
    const auto outcome = readFile(joined(replaced(lines, lines[10], {first + rest})));
    ASSERT_EQ(outcome.failure, std::nullopt);
    auto expected = fields(standardTable());
    expected[5] = first + "b";
    EXPECT_EQ(outcome.fields, expected) << "a long fourth label, its rest skipped";
  }
}

TEST(ReadTariffs, IgnoredValueRoundsToNearestEven) {
  // The ends of the range depend on the tie rule: -2147483648.5 goes to the even -2147483648 and
  // fits, while 2147483647.5 goes to 2147483648, one past the largest value, and overflows.
  const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"0.5", 0},
      {"-1.5", -2},
      {"2147483647.4", 2147483647},
      {"-2147483648.5", std::numeric_limits<std::int32_t>::min()},
      {"2147483647.5", std::nullopt},
      {"3E9", std::nullopt},
      {"-3E9", std::nullopt},
  };
  for (const auto& [line, value] : cases) {
    const auto read = readTariffFile(joined(replaced(standardLines(), "2.5", {line})));
    if (value) {
      EXPECT_EQ(read.failure, std::nullopt) << line;
      EXPECT_EQ(read.table.ignoredValue, *value) << line;
    } else {
      EXPECT_EQ(read.failure, FailureNumber::Overflow) << line;
    }
  }
}

TEST(ReadTariffs, TinyRateIsASubnormalFloat) {
  const auto read = readTariffFile(joined(standardLines()));
  ASSERT_EQ(read.failure, std::nullopt);
  // 1E-40 lies below the smallest normal float, about 1.2E-38, but well above the smallest
  // subnormal, about 1.4E-45. The class check catches a result flushed to zero, the next one a
  // wrong rounding.
  EXPECT_EQ(std::fpclassify(read.table.bandFirstRate[3]), FP_SUBNORMAL);
  EXPECT_EQ(read.table.bandFirstRate[3], nearestFloat(scaledByPowerOfTen(1, -40)));
}

// Which entry of the directory is read, by its perCallCharge; or how opening fails.
TEST(ReadTariffs, FindsTheFileWhateverTheCaseOfItsName) {
  const auto file = [](int perCallCharge) {
    return joined(replaced(standardLines(), "25", {std::to_string(perCallCharge)}));
  };
  struct Case {
    std::string name;
    std::function<void(const TempDir&)> setUp;
    std::variant<int, FailureNumber> outcome;
  };
  const std::vector<Case> cases = {
      {"capitals", [&](const TempDir& d) { d.write("TIRMO.CFG", file(1)); }, 1},
      {"small letters", [&](const TempDir& d) { d.write("tirmo.cfg", file(2)); }, 2},
      {"first case-insensitive match in byte order",
       [&](const TempDir& d) {
         // Capitals sort before small letters in bytes: T is 0x54 and t is 0x74, so Tirmo.cfg
         // comes before tIRMO.CFG and tirmo.cfg, whichever was written first.
         d.write("tirmo.cfg", file(3));
         d.write("Tirmo.cfg", file(4));
         d.write("tIRMO.CFG", file(5));
       },
       4},
      {"the capital name before any other",
       [&](const TempDir& d) {
         d.write("Tirmo.cfg", file(6));
         d.write("TIRMO.CFG", file(7));
       },
       7},
      {"the capital name even when it is no file",
       [&](const TempDir& d) {
         // The capital name settles the choice even where it cannot be read; the readable
         // Tirmo.cfg must not be used as a fallback.
         std::filesystem::create_directory(d.path() / "TIRMO.CFG");
         d.write("Tirmo.cfg", file(8));
       },
       FailureNumber::PathAccess},
      {"no such file",
       [&](const TempDir& d) {
         d.write("tirmo.cfg.bak", file(9));
         d.write("tirmo", file(9));
         d.write("TIRMO.CF", file(9));
       },
       FailureNumber::FileNotFound},
      {"a dangling link",
       [&](const TempDir& d) {
         std::filesystem::create_symlink("missing", d.path() / kTariffName);
       },
       FailureNumber::FileNotFound},
      {"a directory",
       [&](const TempDir& d) { std::filesystem::create_directory(d.path() / kTariffName); },
       FailureNumber::PathAccess},
      {"a FIFO without a writer",
       [&](const TempDir& d) { ASSERT_EQ(::mkfifo((d.path() / kTariffName).c_str(), 0644), 0); },
       FailureNumber::PathAccess},
      {"a device",
       [&](const TempDir& d) {
         // /dev/zero never reaches an end, and a blocking open of the FIFO above would wait for a
         // writer, so both have to be refused at opening.
         std::filesystem::create_symlink("/dev/zero", d.path() / kTariffName);
       },
       FailureNumber::PathAccess},
  };
  for (const auto& [name, setUp, outcome] : cases) {
    TempDir directory;
    setUp(directory);
    CycleReads reads;
    const auto failure = reads.read();
    if (const auto* perCallCharge = std::get_if<int>(&outcome)) {
      EXPECT_EQ(failure, std::nullopt) << name;
      EXPECT_EQ(reads.table.perCallCharge, static_cast<float>(*perCallCharge)) << name;
    } else {
      EXPECT_EQ(failure, std::get<FailureNumber>(outcome)) << name;
      // A failed opening leaves no file 1 behind, unlike a failure while reading, after which it
      // is still open.
      EXPECT_FALSE(reads.file1.has_value()) << name;
    }
  }
}

TEST(ReadTariffs, FileWithoutReadPermissionFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file whatever its permissions";
  TempDir directory;
  directory.write(kTariffName, joined(standardLines()));
  std::filesystem::permissions(directory.path() / kTariffName, std::filesystem::perms::none);
  EXPECT_EQ(CycleReads{}.read(), FailureNumber::PathAccess);
}

// The file is read again from its start at every read, and never written, created or touched.
TEST(ReadTariffs, RereadsAndNeverChangesTheFile) {
  TempDir directory;
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  };
  CycleReads reads;
  EXPECT_EQ(reads.read(), FailureNumber::FileNotFound);
  EXPECT_TRUE(listing().empty()) << "a missing file is not created";

  const std::string bytes = joined(standardLines());
  directory.write("tirmo.cfg", bytes);
  const auto path = directory.path() / "tirmo.cfg";
  struct stat before {};
  // Taken before the reads and again before the test's own rewrite below, so a difference in time
  // or mode would come from the reader. The access time is not compared, as reading alone may
  // change it.
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  EXPECT_EQ(reads.read(), std::nullopt);
  EXPECT_EQ(fields(reads.table), fields(standardTable()));
  EXPECT_EQ(reads.read(), std::nullopt) << "a second read while file 1 is open";
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(directory.read("tirmo.cfg"), bytes);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(listing(), std::vector<std::string>{"tirmo.cfg"});

  directory.write("tirmo.cfg", joined(replaced(standardLines(), "12.3", {"9"})));
  // Closes file 1, so the next read has to open the path anew and meet the new contents.
  reads.file1.reset();
  EXPECT_EQ(reads.read(), std::nullopt);
  EXPECT_EQ(reads.table.perUnitCharge, 9.0f) << "a changed file counts from the next read";
}

// The example file beside the program reads completely, and its band labels fit the band box.
TEST(ReadTariffs, ExampleFileReads) {
  const auto read =
      readTariffFile(testing::fileBytes(std::filesystem::path(TIRMO_EXAMPLES_DIR) / "tirmo.cfg"));
  ASSERT_EQ(read.failure, std::nullopt);
  const TariffTable& table = read.table;
  for (const auto& label : table.bandLabel) {
    EXPECT_FALSE(label.empty());
    // Labels are in code page 437, one byte a character, so size() counts characters; in UTF-8
    // each ä would count twice.
    EXPECT_LE(label.size(), 38U) << common::cp437::toUtf8(label);
  }
  // A line without a valid number, such as words or "25euro", reads as 0 and not as a failure, so
  // a clean read alone would not show a mistyped value.
  EXPECT_GT(table.perCallCharge, 0);
  EXPECT_GT(table.perUnitCharge, 0);
  for (int band = 0; band < kBands; ++band) {
    EXPECT_GT(table.bandFirstRate[static_cast<std::size_t>(band)], 0) << "band " << band + 1;
    EXPECT_GT(table.bandLaterRate[static_cast<std::size_t>(band)], 0) << "band " << band + 1;
  }
}

}  // namespace
}  // namespace tirmo::tariff

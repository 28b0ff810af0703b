// The tariff file checker on small files that each hold one typical mistake: its verdict is the
// program's own, found by running the whole program on the same file, and its report names the
// problem with the line it is on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "check/tariff_check.h"
#include "common/text_charset.h"
#include "support/golden.h"
#include "support/program_run.h"
#include "support/tariff_fixture.h"
#include "support/temp_dir.h"

namespace tirmo::check {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;

fs::path fixture(const std::string& name) {
  if (name == "tirmo.cfg") return fs::path(TIRMO_EXAMPLES_DIR) / name;
  return fs::path(TIRMO_FIXTURES_DIR) / "check" / name;
}

struct Check {
  int status;
  std::string out;
  std::string err;
};

Check check(const std::optional<fs::path>& file, bool utf8 = true) {
  ReportOutput out;
  ReportOutput err;
  std::vector<std::string> files;
  if (file) files.push_back(file->string());
  const int status = checkTariffFiles(
      files, {.output = {.charset = utf8 ? &common::utf8Charset() : &common::asciiCharset()}}, out,
      err);
  return {status, out.text, err.text};
}

// What the program does with the file as its tirmo.cfg: 0 when it reads it and shows its first
// screen, 1 when it shows the screen that asks for the directory.
int programVerdict(const std::string& bytes) {
  testing::ProgramRun run;
  run.directory.write("tirmo.cfg", bytes);
  EXPECT_EQ(run.run(""), testing::RunEnd::KeysExhausted);
  if (testing::matchesGolden(run.terminal.screen(), "recovery_question")) return 1;
  EXPECT_TRUE(testing::matchesGolden(run.terminal.screen(), "first_screen"));
  return 0;
}

// Each fixture holds one typical mistake, or one thing the reader does that the report must tell:
// the program's verdict on it, each problem on its line (error or warning, with a part of its
// text), the hints the report must hold anywhere, and what it must not hold (regular expressions).
struct FixtureCase {
  std::string file;
  int status;
  std::vector<std::tuple<int, std::string, std::string>> problems;  // line, severity, part
  std::vector<std::string> hints;
  std::vector<std::string> absent;
};

const std::vector<FixtureCase> kFixtures = {
    {"lf_line_ends.cfg",
     1,
     {{1, "warning", "22 lines end in a LF alone"},
      {1, "error",
       "marker ‘# vain’ not found: tirmo looked for it from line 1 to the end of the "
       "file"}},
     {"sed 's/\\r*$/\\r/' < ", ":2: note: ‘# vain kerran puhelua kohden’ begins with the marker"},
     {}},
    {"cr_line_ends.cfg",
     0,
     {{1, "warning", "21 lines end in a CR alone"}},
     {"perl -pe 's/\\r(?!\\n)/\\r\\n/g' < "},
     {}},
    // Blank LFs after a LF end lines of their own.
    {"lf_then_empty_lines.cfg", 1, {{1, "warning", "6 lines end in a LF alone"}}, {}, {}},
    {"utf8.cfg",
     1,
     {{1, "warning", "the file is UTF-8 text"}, {6, "error", "marker ‘# essä’ not found"}},
     {"‘ä’ is written in 2 bytes, which tirmo reads as ‘├ñ’", "iconv -f UTF-8 -t CP437",
      ":6: note: ‘# ess├ñ: aikavy├╢hykkeet’ looks like it, but it is written in UTF-8"},
     {}},
    // A byte-order mark, as Notepad writes UTF-8: taken away, and the characters code page 437
    // lacks named, with a conversion that writes look-alikes for them.
    {"byte_order_mark.cfg",
     0,
     {{1, "warning", "the file begins with a byte-order mark (U+FEFF, the bytes EF BB BF"}},
     {"which tirmo reads as the characters ‘∩╗┐’ at the start of line 1", "tail -c +4 < "},
     {"UTF-8 text"}},
    {"utf8_with_byte_order_mark.cfg",
     1,
     {{1, "warning", "the file begins with a byte-order mark"},
      {1, "warning", "the file is UTF-8 text, and tirmo reads code page 437: ‘–’ is written in 3"}},
     {":1: note: ‘–’ (U+2013) is a character that code page 437 lacks",
      ":1: note: ‘€’ (U+20AC) is a character that code page 437 lacks", "tail -c +4 < ",
      "iconv -f UTF-8 -t CP437//TRANSLIT < "},
     {"‘^@’"}},
    {"no_blank_in_marker.cfg",
     1,
     {{18, "error", "marker ‘# Muut’ not found"}},
     {":18: note: ‘#Muut yksiköt’ looks like it, but the marker has a blank after its number "
      "sign"},
     {}},
    {"marker_in_small_letters.cfg",
     1,
     {{18, "error", "marker ‘# Muut’ not found"}},
     {":18: note: ‘# muut yksiköt’ looks like it, but the marker's letters must be in the same "
      "case"},
     {}},
    {"marker_letters_swapped.cfg",
     1,
     {{13, "error", "marker ‘# Kauk’ not found"}},
     {":13: note: ‘# Kuakopuhelun alkuhinnat’ looks like it, but it is spelt differently"},
     {}},
    {"group_one_line_short.cfg",
     1,
     {{21, "error",
       "the file ends inside the group ‘# Muut’ (its marker on line 18), which needs 4 value "
       "lines"}},
     {},
     {}},
    {"letter_o_for_zero.cfg",
     0,
     {{14, "warning",
       "‘# Kauk’ value 1 (bandFirstRate[1]): the text after the number is ignored: ‘2O’ reads "
       "as 2"}},
     {"the letter ‘O’ ends the number"},
     {}},
    {"decimal_comma.cfg",
     0,
     {{5, "warning",
       "‘# Paik’ value (perUnitCharge): the text after the number is ignored: ‘12,5’ reads as "
       "12"}},
     {"write decimals with a point, as in ‘12.5’"},
     {}},
    {"value_line_missing_before_comment.cfg",
     0,
     {{3, "warning", "is not a number: read as 0"}},
     {":2: note: a value line seems to be missing after the marker line ‘# vain’ of line 2"},
     {}},
    // Numbers of forms the reader takes: only the one too small for a float is worth a warning,
    // and a zero shows as 0 whatever its sign.
    {"numbers_stored_as_zero.cfg",
     0,
     {{3, "warning", "‘-1E-50’ is too small for a 32-bit float"}},
     {":3: note: ‘# vain’ value (perCallCharge): 0, from ‘-1E-50’"},
     {"no number of this form", "(^|[^0-9])(5|12): warning", "(^|\\s)-0(\\s|,|$)"}},
    {"float_too_large.cfg",
     1,
     {{3, "error", "‘# vain’ value (perCallCharge): ‘1E306’ is too large for a 32-bit float"}},
     {},
     {}},
    {"ignored_value_too_large.cfg",
     1,
     {{12, "error",
       "‘# rää,’ value (ignoredValue): ‘3E9’ is outside the range of a 32-bit integer"}},
     {},
     {}},
    {"label_300_characters.cfg",
     0,
     {{7, "warning", "(bandLabel[1]): the line reaches tirmo's limit of 255 characters"},
      {7, "warning", "(bandLabel[1]): 255 characters, and the band box shows 38"},
      {7, "warning", "(bandLabel[2]): tirmo reads this value line from character 255 on"}},
     {},
     {}},
    // 255 characters and CR LF: the reader takes the 255th again as the next value line.
    {"label_255_then_cr_lf.cfg",
     0,
     {{7, "warning",
       "(bandLabel[1]): the line reaches tirmo's limit of 255 characters: tirmo "
       "keeps the first 255 and reads on from character 255"},
      {7, "warning",
       "(bandLabel[2]): tirmo reads this value line from character 255 on, where "
       "it went on after it cut the line"}},
     {"its 255th character is read again"},
     {}},
    {"marker_as_value_line.cfg",
     1,
     {{3, "warning", "(perCallCharge): its value line is the marker line ‘# Paik’"}},
     {":3: note: ‘# Paikallispuhelun yksikkö’ was taken as the value line of ‘# vain’ value "
      "(perCallCharge)"},
     {}},
    {"ctrl_z_before_last_marker.cfg",
     1,
     {{18, "warning", "a Ctrl-Z (byte 1A hex): tirmo takes it as the end of the file"}},
     {":18: note: ‘# Muut yksiköt’ comes after the Ctrl-Z"},
     {}},
    {"tirmo.cfg", 0, {}, {"tirmo.cfg: tirmo reads this file.\n"}, {": (warning|error): "}},
};

std::string escaped(const std::string& text) {
  return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

TEST(CheckTariffFile, VerdictIsWhatTheProgramDoes) {
  for (const FixtureCase& c : kFixtures) {
    EXPECT_EQ(check(fixture(c.file)).status, c.status) << c.file;
    EXPECT_EQ(programVerdict(fileBytes(fixture(c.file))), c.status) << c.file;
  }
}

TEST(CheckTariffFile, ReportNamesEachProblemWithItsLine) {
  for (const auto& [file, status, problems, hints, absent] : kFixtures) {
    const auto result = check(fixture(file));
    EXPECT_EQ(result.err, "") << file;
    for (const auto& [line, severity, part] : problems) {
      const std::regex problem(":" + std::to_string(line) + ": " + severity + ": .*" +
                               escaped(part));
      EXPECT_TRUE(std::regex_search(result.out, problem))
          << file << ": no " << severity << " on line " << line << " with " << part << " in\n"
          << result.out;
    }
    for (const std::string& hint : hints)
      EXPECT_NE(result.out.find(hint), std::string::npos) << file << ": no " << hint << " in\n"
                                                          << result.out;
    for (const std::string& pattern : absent)
      EXPECT_FALSE(std::regex_search(result.out, std::regex(pattern)))
          << file << ": " << pattern << " in\n"
          << result.out;
  }
}

// Every field with its line, the line as written and the float as the charges will use it.
TEST(CheckTariffFile, FieldsShowTheValueAsStored) {
  testing::TempDir directory;
  testing::TariffFixture tariffs;
  tariffs.perCallCharge = "25.07";
  tariffs.bandLabel[1] = "Iltaisin";
  directory.write("tirmo.cfg", tariffs.bytes());
  const auto result = check(fs::path("tirmo.cfg"));
  EXPECT_EQ(result.status, 0);
  for (const std::string line :
       {"tirmo.cfg:2: note: ‘# vain’ value (perCallCharge): 25.0699997, from ‘25.07’\n",
        "tirmo.cfg:7: note: ‘# essä’ value 2 (bandLabel[2]): ‘Iltaisin’\n",
        "tirmo.cfg:11: note: ‘# rää,’ value (ignoredValue): 0, from ‘0’\n"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "in\n" << result.out;
  }
}

// Several files in one run: each reported whole in turn, the exit status the worst of theirs;
// quiet leaves the problems alone, and strict fails on a warning.
TEST(CheckTariffFile, SeveralFilesQuietAndStrict) {
  const std::string good = fixture("tirmo.cfg").string();
  const std::string warned = fixture("decimal_comma.cfg").string();
  const std::string failing = fixture("float_too_large.cfg").string();
  ReportOutput out;
  ReportOutput err;
  EXPECT_EQ(checkTariffFiles({good, warned}, {}, out, err), 0);
  EXPECT_LT(out.text.find(good + ": tirmo reads this file.\n"), out.text.find(warned + ":2:"));
  EXPECT_EQ(checkTariffFiles({good, failing, warned}, {}, out, err), 1);
  EXPECT_EQ(checkTariffFiles({good, warned}, {.strict = true}, out, err), 1);
  ReportOutput quiet;
  EXPECT_EQ(checkTariffFiles({good, warned}, {.quiet = true}, quiet, err), 0);
  EXPECT_EQ(quiet.text, warned +
                            ":5: warning: ‘# Paik’ value (perUnitCharge): the text after the "
                            "number is ignored: ‘12,5’ reads as 12\n" +
                            warned +
                            ":5: note: a comma ends the number: write decimals with a point, as "
                            "in ‘12.5’\n");
  EXPECT_EQ(err.text, "");
}

// Where the user has no shell (the web page), every repair is the page's own button, never a
// command.
TEST(CheckTariffFile, WithoutAShellTheRepairsAreThePagesButton) {
  for (const char* name : {"lf_line_ends.cfg", "cr_line_ends.cfg", "ctrl_z_before_last_marker.cfg",
                           "utf8_with_byte_order_mark.cfg"}) {
    ReportOutput out;
    ReportOutput err;
    checkTariffFiles({fixture(name).string()}, {.output = {.shell = common::Shell::None}}, out,
                     err);
    EXPECT_NE(out.text.find(": note: the page's button Convert for tirmo repairs this"),
              std::string::npos)
        << name << "\n"
        << out.text;
    for (const char* command : {"sed ", "perl ", "iconv ", "tr ", "mktemp"})
      EXPECT_EQ(out.text.find(command), std::string::npos) << name << ": " << command;
  }
}

TEST(CheckTariffFile, AsciiOutputShowsOtherBytesAsHex) {
  const auto result = check(fixture("utf8.cfg"), false);
  EXPECT_NE(result.out.find("marker '# ess\\x84' not found"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("U+00E4 is written in 2 bytes, which tirmo reads as '\\xC3\\xA4'"),
            std::string::npos)
      << result.out;
}

// Without a file named, the checker reads the file the program would, by the same rule, and
// names it as the directory spells it.
TEST(CheckTariffFile, WithoutAFileTakesTheOneTheProgramReads) {
  testing::TempDir directory;
  directory.write("Tirmo.Cfg", testing::TariffFixture{}.bytes());
  directory.write("tirmo.cfg", "");
  const auto result = check(std::nullopt);
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out.rfind("Tirmo.Cfg:2: note: ", 0), 0U) << result.out;
}

// A file that cannot be opened gets one line on the error stream and no report, and is never
// waited on.
TEST(CheckTariffFile, FilesThatCannotBeOpenedGetOneLine) {
  struct Case {
    std::string name;
    std::function<std::optional<fs::path>(const testing::TempDir&)> setUp;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"none in the directory", [](const testing::TempDir&) { return std::nullopt; },
       "tirmo: no tariff file in the current directory: tirmo reads TIRMO.CFG, its name in any "
       "letter case\n"},
      {"a missing file", [](const testing::TempDir&) { return fs::path("puuttuu.cfg"); },
       "tirmo: puuttuu.cfg: no such file\n"},
      {"a directory",
       [](const testing::TempDir& d) {
         fs::create_directory(d.path() / "hakemisto");
         return fs::path("hakemisto");
       },
       "tirmo: hakemisto: a directory, not a tariff file\n"},
      {"a FIFO without a writer",
       [](const testing::TempDir&) {
         EXPECT_EQ(::mkfifo("putki", 0644), 0);
         return fs::path("putki");
       },
       "tirmo: putki: not a regular file (a device, a pipe or a socket)\n"},
      {"a device", [](const testing::TempDir&) { return fs::path("/dev/null"); },
       "tirmo: /dev/null: not a regular file (a device, a pipe or a socket)\n"},
  };
  for (const auto& [name, setUp, line] : cases) {
    testing::TempDir directory;
    const auto result = check(setUp(directory));
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(result.err, line) << name;
    EXPECT_EQ(result.out, "") << name;
  }
}

TEST(CheckTariffFile, FileWithoutReadPermissionGetsOneLine) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file whatever its permissions";
  testing::TempDir directory;
  directory.write("tirmo.cfg", testing::TariffFixture{}.bytes());
  fs::permissions(directory.path() / "tirmo.cfg", fs::perms::none);
  const auto result = check(fs::path("tirmo.cfg"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "tirmo: tirmo.cfg: Permission denied\n");
}

}  // namespace
}  // namespace tirmo::check

// The built program's command line, run as a script or a packager would: no terminal, standard
// input from /dev/null. Every answer comes without the terminal being touched, on the stream and
// with the exit status a GNU program gives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace tirmo::testing {
namespace {

// What the argument {file} stands for, made in the test's own directory.
// Warned: the example with a decimal comma, which the reader reads with a warning.
enum class File { None, Missing, Directory, Fifo, Unreadable, Example, Warned };

struct OptionCase {
  const char* name;
  std::vector<std::string> arguments;
  File file;
  int status;
  std::string output;     // the output holds this; "" when there must be none
  std::string errorLine;  // the one line of standard error holds this; "" when there is none
};

void PrintTo(const OptionCase& c, std::ostream* out) {
  *out << c.name;
}

const char* const kHelp = "Usage: tirmo [--check [--strict] [--quiet] [FILE...]]\n";
const char* const kVersion = "tirmo " TIRMO_VERSION "\n";

// The line a misuse gets, naming what was wrong and pointing to --help.
std::string misuse(const std::string& problem) {
  return "tirmo: " + problem + "; try 'tirmo --help'";
}
std::string unknown(const std::string& option) {
  return misuse("unrecognized option '" + option + "'");
}
std::string extra(const std::string& operand) {
  return misuse("extra operand '" + operand + "'");
}

const std::string kNoValue = misuse("option '--help' doesn't allow an argument");
const std::string kNoName = misuse("option '--check=' needs a file name");

const OptionCase kCases[] = {
    {"Help", {"--help"}, File::None, 0, kHelp, ""},
    {"HelpShort", {"-h"}, File::None, 0, kHelp, ""},
    {"HelpShortened", {"--he"}, File::None, 0, kHelp, ""},
    {"HelpBeforeAnythingElse", {"--help", "--bogus", "extra"}, File::None, 0, kHelp, ""},
    {"HelpAfterAFile", {"extra", "--help"}, File::None, 0, kHelp, ""},
    {"ShortOptionsBundled", {"-hV"}, File::None, 0, kHelp, ""},
    {"ShortOptionsBundledTheOtherWay", {"-Vh"}, File::None, 0, kVersion, ""},
    {"HelpBundledBeforeAnUnknownLetter", {"-hx"}, File::None, 0, kHelp, ""},
    {"UnknownLetterBundledBeforeHelp", {"-xh"}, File::None, 2, "", unknown("-x")},
    {"WindowsHelpIsNoOptionHere", {"-?"}, File::None, 2, "", unknown("-?")},
    {"WindowsSlashHelpIsAnOperandHere", {"/?"}, File::None, 2, "", extra("/?")},
    {"Version", {"--version"}, File::None, 0, kVersion, ""},
    {"VersionShort", {"-V"}, File::None, 0, kVersion, ""},
    {"UnknownLong", {"--bogus"}, File::None, 2, "", unknown("--bogus")},
    {"UnknownShort", {"-x"}, File::None, 2, "", unknown("-x")},
    {"UnknownBeforeHelp", {"--bogus", "--help"}, File::None, 2, "", unknown("--bogus")},
    {"ValueForHelp", {"--help=yes"}, File::None, 2, "", kNoValue},
    {"EmptyFileName", {"--check="}, File::None, 2, "", kNoName},
    {"HelpAfterDashesIsAFile", {"--", "--help"}, File::None, 2, "", extra("--help")},
    {"StrayArgument", {"tirmo.cfg"}, File::None, 2, "", extra("tirmo.cfg")},
    {"SeveralFilesToCheck",
     {"--check", "{file}", "other"},
     File::Example,
     1,
     "{file}: tirmo reads",
     "tirmo: other: no such file"},
    {"StrictWithoutCheck",
     {"--strict", "{file}"},
     File::Example,
     2,
     "",
     misuse("option '--strict' needs --check")},
    {"StrictFailsOnWarnings",
     {"--check", "--strict", "{file}"},
     File::Warned,
     1,
     "{file}: tirmo reads this file, with 1 warning, a failure with --strict.",
     ""},
    {"StrictBeforeCheck",
     {"--str", "--check", "{file}"},
     File::Example,
     0,
     "{file}: tirmo reads this file.",
     ""},
    {"WarningsAloneDoNotFail",
     {"--check", "{file}"},
     File::Warned,
     0,
     "{file}: tirmo reads this file, with 1 warning.",
     ""},
    {"QuietWithoutCheck", {"--quiet"}, File::None, 2, "", misuse("option '--quiet' needs --check")},
    {"QuietShowsTheProblemsAlone",
     {"--check", "--quiet", "{file}"},
     File::Warned,
     0,
     "{file}:5: warning:",
     ""},
    {"QuietOnAGoodFileShowsNothing", {"--check", "--quiet", "{file}"}, File::Example, 0, "", ""},
    {"CheckStandardInput", {"--check", "-"}, File::None, 1, "-:1: error: the file is empty", ""},
    {"CheckExample", {"--check", "{file}"}, File::Example, 0, "{file}", ""},
    {"CheckExampleWithEquals", {"--check={file}"}, File::Example, 0, "{file}", ""},
    {"CheckExampleAfterDashes", {"--check", "--", "{file}"}, File::Example, 0, "{file}", ""},
    {"CheckFileFirst", {"{file}", "--check"}, File::Example, 0, "{file}", ""},
    {"CheckMissing", {"--check", "{file}"}, File::Missing, 1, "", "{file}"},
    {"CheckDirectory", {"--check", "{file}"}, File::Directory, 1, "", "{file}"},
    {"CheckFifo", {"--check", "{file}"}, File::Fifo, 1, "", "{file}"},
    {"CheckUnreadable", {"--check", "{file}"}, File::Unreadable, 1, "", "{file}"},
    {"CheckHereWithoutTariffFile", {"--check"}, File::None, 1, "", "no tariff file"},
};

class CommandLine : public ::testing::TestWithParam<OptionCase> {};

std::string replaced(std::string text, const std::string& path) {
  for (auto at = text.find("{file}"); at != std::string::npos; at = text.find("{file}", at)) {
    text.replace(at, 6, path);
    at += path.size();
  }
  return text;
}

// The path {file} stands for; mode 000 keeps an unreadable file from its owner, and from root by
// running the program without the capabilities that override file permissions (see run below).
std::string makeFile(const TempDir& directory, File file) {
  const std::filesystem::path path = directory.path() / "tariffs.cfg";
  switch (file) {
    case File::None:
    case File::Missing:
      break;
    case File::Directory:
      std::filesystem::create_directory(path);
      break;
    case File::Fifo:
      if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
      break;
    case File::Unreadable:
      directory.write(path.filename().string(), "# vain\r\n");
      std::filesystem::permissions(path, std::filesystem::perms::none);
      break;
    case File::Example:
      std::filesystem::copy_file(std::filesystem::path(TIRMO_EXAMPLES_DIR) / "tirmo.cfg", path);
      break;
    case File::Warned:
      std::filesystem::copy_file(
          std::filesystem::path(TIRMO_FIXTURES_DIR) / "check" / "decimal_comma.cfg", path);
      break;
  }
  return path.string();
}

TEST_P(CommandLine, AnswersWithoutTheTerminal) {
  const OptionCase& c = GetParam();
  TempDir directory;
  const std::string path = makeFile(directory, c.file);
  std::vector<std::string> command;
  if (c.file == File::Unreadable && ::geteuid() == 0) {
    // Still root, so the build tree stays reachable wherever it lies (under /root too).
    command = {"setpriv", "--bounding-set=-dac_override,-dac_read_search", "--"};
  }
  for (const std::string& word : programCommand())
    command.push_back(word);
  for (const std::string& argument : c.arguments)
    command.push_back(replaced(argument, path));

  const ProcessResult result = runProcess(command, {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"});
  EXPECT_EQ(result.status, c.status);
  if (c.output.empty()) {
    EXPECT_EQ(result.output, "");
  } else {
    EXPECT_NE(result.output.find(replaced(c.output, path)), std::string::npos) << result.output;
  }
  if (c.errorLine.empty()) {
    EXPECT_EQ(result.errors, "");
  } else {
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_NE(result.errors.find(replaced(c.errorLine, path)), std::string::npos) << result.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLine, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tirmo::testing

// The checker's report as the tools around it use it, on the real program: every line an editor's
// list of problems can jump to, every repair it suggests a command that works here, and the file
// opened once and only once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "check/tariff_check.h"
#include "support/process.h"
#include "support/tariff_fixture.h"
#include "support/temp_dir.h"

namespace tirmo::check {
namespace {

namespace fs = std::filesystem;
using testing::linesOf;
using testing::runProcess;

const std::vector<std::string> kEnvironment = {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"};

fs::path fixture(const std::string& name) {
  return fs::path(TIRMO_FIXTURES_DIR) / "check" / name;
}

std::vector<std::string> fixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(TIRMO_FIXTURES_DIR) / "check"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

testing::ProcessResult checkWithProgram(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = testing::programCommand();
  command.push_back("--check");
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runProcess(command, kEnvironment);
}

// vim with its own settings only, reading the report as a list of errors: for each line, whether
// it is an entry with a place, its line number and its file's full path. No swap file (-n): the
// first entry's file is opened, one of the kept fixtures, and a swap file beside it would be seen
// by the tests that list the fixtures meanwhile.
std::vector<std::string> vimEntries(const testing::TempDir& directory, const std::string& report) {
  directory.write("report", report);
  const testing::ProcessResult vim =
      runProcess({"vim", "-u", "NONE", "-i", "NONE", "-N", "-n", "-es", "-c", "cfile report", "-c",
                  "call writefile(map(getqflist(), {_, e -> e.valid ? e.lnum .. ' ' .. "
                  "fnamemodify(bufname(e.bufnr), ':p') : 'none'}), 'entries')",
                  "-c", "qa!"},
                 {"PATH=/usr/bin:/bin", "HOME=" + directory.path().string(), "TERM=dumb"});
  EXPECT_EQ(vim.status, 0) << vim.errors;
  return linesOf(directory.read("entries"));
}

// Each line FILE:LINE: error|warning|note: is an entry at that line of that file, as vim's own
// errorformat reads it, and the summary is no entry.
TEST(CheckReport, VimsErrorformatFindsEveryProblemLine) {
  const std::regex place("^(.+):([0-9]+): (error|warning|note): .*");
  for (const std::string& name : fixtureNames()) {
    testing::TempDir directory;
    const testing::ProcessResult result = checkWithProgram({fixture(name).string()});
    const std::vector<std::string> lines = linesOf(result.output);
    const std::vector<std::string> entries = vimEntries(directory, result.output);
    ASSERT_EQ(entries.size(), lines.size()) << name;
    for (std::size_t at = 0; at < lines.size(); ++at) {
      std::smatch match;
      const std::string expected =
          std::regex_match(lines[at], match, place)
              ? match[2].str() + " " + fs::absolute(match[1].str()).string()
              : "none";
      EXPECT_EQ(entries[at], expected) << name << ": " << lines[at];
    }
    EXPECT_EQ(entries.back(), "none") << name << ": the summary is an entry";
  }
}

// The repairs the report suggests, and what they were asked to leave.
struct Repaired {
  std::string repair;                 // as the report gives it
  std::string file;                   // the file's bytes after it
  std::vector<std::string> leftOver;  // what the repair left in the temporary directory
  bool stillALink;
  fs::perms mode;
  int status;  // the repair's
  std::string errors;
};

// Runs the one repair the report gives for the file, pasted into bash as it stands, on the
// fixture behind a link whose name begins with "-", as tirmo.cfg is often a link to a shared file
// of mode 640. changeFirst changes the file between the report and the repair.
Repaired runRepair(const testing::TempDir& directory, const std::string& broken,
                   const std::string& changeFirst = "") {
  const std::string name = "-hinnat.cfg";
  fs::create_directories(directory.path() / "shared");
  fs::create_directories(directory.path() / "tmp");
  fs::copy_file(fixture(broken), directory.path() / "shared/tirmo.cfg");
  fs::permissions(directory.path() / "shared/tirmo.cfg",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("shared/tirmo.cfg", directory.path() / name);
  ReportOutput out;
  ReportOutput err;
  checkTariffFiles({name}, {}, out, err);
  Repaired repaired{};
  for (const std::string& line : linesOf(out.text)) {
    const auto example = line.find("for example: ");
    if (line.find(": note: ") != std::string::npos && example != std::string::npos) {
      EXPECT_EQ(repaired.repair, "") << broken << ": more than one repair";
      repaired.repair = line.substr(example + 13);
    }
  }
  if (!changeFirst.empty()) {
    std::ofstream(directory.path() / "shared/tirmo.cfg", std::ios::app | std::ios::binary)
        << changeFirst;
  }
  std::vector<std::string> environment = kEnvironment;
  environment.push_back("TMPDIR=" + (directory.path() / "tmp").string());
  const testing::ProcessResult run = runProcess({"bash", "-c", repaired.repair}, environment);
  repaired.status = run.status;
  repaired.errors = run.errors;
  repaired.file = directory.read("shared/tirmo.cfg");
  for (const auto& entry : fs::directory_iterator(directory.path() / "tmp"))
    repaired.leftOver.push_back(entry.path().filename().string());
  repaired.stillALink = fs::is_symlink(directory.path() / name);
  repaired.mode = fs::status(directory.path() / "shared/tirmo.cfg").permissions();
  return repaired;
}

// Each repair the report suggests repairs the file through its link and keeps its mode: the
// file then passes the checker without a warning, and nothing is left behind.
TEST(CheckReport, SuggestedRepairsWork) {
  for (const char* broken :
       {"lf_line_ends.cfg", "cr_line_ends.cfg", "utf8.cfg", "ctrl_z_before_last_marker.cfg",
        "byte_order_mark.cfg", "utf8_with_byte_order_mark.cfg"}) {
    SCOPED_TRACE(broken);
    testing::TempDir directory;
    const Repaired repaired = runRepair(directory, broken);
    EXPECT_EQ(repaired.status, 0) << repaired.repair << "\n" << repaired.errors;
    ReportOutput after;
    ReportOutput err;
    EXPECT_EQ(checkTariffFiles({"-hinnat.cfg"}, {.strict = true}, after, err), 0)
        << repaired.repair << "\n"
        << after.text;
    EXPECT_EQ(err.text, "");
    EXPECT_TRUE(repaired.leftOver.empty()) << ::testing::PrintToString(repaired.leftOver);
    EXPECT_TRUE(repaired.stillALink) << repaired.repair;
    EXPECT_EQ(repaired.mode,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
}

// A repair whose step fails (the file changed since the report, and is no UTF-8 any more) leaves
// the file as it was and nothing behind.
TEST(CheckReport, RepairThatFailsLeavesTheFileAsItWas) {
  testing::TempDir directory;
  const Repaired repaired = runRepair(directory, "utf8.cfg", "\xFF");
  EXPECT_NE(repaired.status, 0) << repaired.repair;
  EXPECT_EQ(repaired.file, testing::fileBytes(fixture("utf8.cfg")) + "\xFF");
  EXPECT_TRUE(repaired.leftOver.empty()) << ::testing::PrintToString(repaired.leftOver);
}

// Standard input told as what it is, and read in its turn: what it cannot be read as gets its one
// line, and a file named before it is reported before it is read.
TEST(CheckReport, StandardInputAsWhatItIs) {
  testing::TempDir directory;
  directory.write("hinnat.cfg", testing::TariffFixture{}.bytes());
  const struct {
    const char* what;
    const char* script;  // run by bash with the program's words as "$@"
    const char* shows;   // on the error stream, or the output's
  } cases[] = {
      {"a directory", "\"$@\" --check - < /",
       "tirmo: -: standard input is a directory, not a tariff file\n"},
      {"closed", "\"$@\" --check - <&-", "tirmo: -: standard input is closed\n"},
      {"read already", "\"$@\" --check --quiet - - < hinnat.cfg",
       "tirmo: -: standard input was read already, for the - before this one\n"},
      // A pseudo-terminal of script(1)'s as standard input: the line is shown before anything is
      // typed, and then the file is typed into it and ended.
      {"the terminal", R"(mkfifo keys
script -qec "$(printf '%q ' "$@") --check --quiet -" /dev/null < keys > shown &
exec 3> keys
told='^tirmo: -: standard input is the terminal: type the tariff file there'
for i in $(seq 200); do grep -q "$told" shown && break; sleep 0.05; done
grep -q "$told" shown && echo 'told it reads the terminal before the file is typed' >&2
printf '# vain\r\n25\r\n' >&3; sleep 0.5; printf '\004' >&3
exec 3>&-; wait)",
       "told it reads the terminal before the file is typed\n"},
      {"a file named before it", R"(mkfifo in && { "$@" --check hinnat.cfg - < in > out & }
exec 3> in
for i in $(seq 200); do grep -q '^hinnat.cfg: tirmo reads' out && break; sleep 0.05; done
grep -q '^hinnat.cfg: tirmo reads' out && echo 'reported before standard input ended' >&2
exec 3>&-; wait)",
       "reported before standard input ended\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> command = {"bash", "-c", c.script, "bash"};
    for (const std::string& word : testing::programCommand())
      command.push_back(word);
    const testing::ProcessResult result = runProcess(command, kEnvironment);
    EXPECT_EQ(result.errors, c.shows) << c.what << "\n" << result.output;
  }
}

// The file is opened once, by the reader's own open, and named in no other call: so nothing
// swapped in for it while it is checked (a pipe, an editor's new copy) is ever looked at.
TEST(CheckReport, OpensTheFileOnce) {
  // Under a cross build's emulator the trace holds the emulator's own look-ups of every path in
  // its sysroot too; the native builds show what the program itself calls.
  if (std::string_view(TIRMO_LAUNCHER) != "") GTEST_SKIP() << "the emulator's calls are traced too";
  testing::TempDir directory;
  directory.write("hinnat.cfg", testing::TariffFixture{}.bytes());
  const std::string path = (directory.path() / "hinnat.cfg").string();
  std::vector<std::string> command = {"strace", "-f",   "-qq", "-e", "trace=%file,%desc",
                                      "-o",     "calls"};
  for (const std::string& word : testing::programCommand())
    command.push_back(word);
  command.insert(command.end(), {"--check", path});
  // The leak check of a sanitized build cannot run under a tracer.
  std::vector<std::string> environment = kEnvironment;
  environment.push_back("ASAN_OPTIONS=detect_leaks=0");
  const testing::ProcessResult result = runProcess(command, environment);
  EXPECT_EQ(result.status, 0) << result.errors;
  std::vector<std::string> naming;
  for (const std::string& call : linesOf(directory.read("calls"))) {
    if (call.find("hinnat.cfg") != std::string::npos) naming.push_back(call);
  }
  ASSERT_EQ(naming.size(), 1U) << ::testing::PrintToString(naming);
  EXPECT_NE(naming.front().find("open"), std::string::npos) << naming.front();
  EXPECT_NE(naming.front().find("O_NONBLOCK"), std::string::npos) << naming.front();
}

}  // namespace
}  // namespace tirmo::check

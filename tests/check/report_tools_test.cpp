// The checker's report as the tools around it use it, on the real program: every line an editor's
// list of problems can jump to, every repair it suggests a command that works here, and the file
// opened once and only once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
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
// it is an entry with a place, its line number and its file's full path.
std::vector<std::string> vimEntries(const testing::TempDir& directory, const std::string& report) {
  directory.write("report", report);
  const testing::ProcessResult vim =
      runProcess({"vim", "-u", "NONE", "-i", "NONE", "-N", "-es", "-c", "cfile report", "-c",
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

// Each repair the report suggests, run as given on a copy of its fixture whose name begins with
// "-", leaves a file the checker passes without a warning.
TEST(CheckReport, SuggestedRepairsWork) {
  const std::string name = "-hinnat.cfg";
  for (const char* broken :
       {"lf_line_ends.cfg", "cr_line_ends.cfg", "utf8.cfg", "ctrl_z_before_last_marker.cfg"}) {
    testing::TempDir directory;
    fs::copy_file(fixture(broken), directory.path() / name);
    std::ostringstream out;
    std::ostringstream err;
    checkTariffFiles({name}, {}, out, err);
    std::vector<std::string> repairs;
    for (const std::string& line : linesOf(out.str())) {
      const auto at = line.find(": note: ");
      const auto example = line.find("for example: ");
      if (at != std::string::npos && example != std::string::npos)
        repairs.push_back(line.substr(example + 13));
    }
    ASSERT_EQ(repairs.size(), 1U) << broken << ":\n" << out.str();
    const testing::ProcessResult repair = runProcess({"sh", "-c", repairs.front()}, kEnvironment);
    EXPECT_EQ(repair.status, 0) << broken << ": " << repairs.front() << "\n" << repair.errors;
    std::ostringstream after;
    EXPECT_EQ(checkTariffFiles({name}, {.strict = true}, after, err), 0)
        << broken << ": " << repairs.front() << "\n"
        << after.str();
    EXPECT_EQ(err.str(), "") << broken;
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

// The recovery on its own: what it shows, the batch file it writes and runs, the directory it
// makes current, and how it ends when it cannot do its work.
#include "control/recovery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/failure.h"
#include "support/golden.h"
#include "support/scripted_program.h"

namespace tirmo::testing {
namespace {

namespace fs = std::filesystem;

template <class Interpreter = RecordingInterpreter>
struct RecoveryWith : ScriptedProgram<ScriptedTerminal, Interpreter> {
  control::Program program{this->console, this->shell, {}};

  // Runs the recovery on the keys; false when it was still waiting for a key.
  bool run(std::string_view keys) {
    return ScriptedProgram<ScriptedTerminal, Interpreter>::run(
        keys, [&] { control::recoverMissingFiles(program); });
  }

  // The report of the failure that ends the recovery on the keys; the test fails when it goes on.
  std::string fatalReport(std::string_view keys) {
    try {
      run(keys);
    } catch (const common::FatalFailure& failure) {
      return failure.report;
    }
    ADD_FAILURE() << "the recovery went on after the keys " << ::testing::PrintToString(keys);
    return {};
  }
};

// A failure the trap cannot take ends the program with one line that names it; the program's name
// before it is the writer's (messages::programLine), never the report's own.
void expectOneLineReport(const std::string& report) {
  EXPECT_FALSE(report.empty());
  EXPECT_FALSE(report.starts_with("tirmo")) << report;
  EXPECT_EQ(report.find('\n'), std::string::npos) << report;
}

using Recovery = RecoveryWith<>;

TEST(Recovery, ExplainsInGreyOnBlackAndWaitsForAKey) {
  Recovery recovery;
  EXPECT_FALSE(recovery.run(""));
  EXPECT_TRUE(matchesGolden(recovery.terminal.screen(), "recovery_question"));
}

TEST(Recovery, AsksForTheDirectoryAtRowSixWithTheCursorShown) {
  Recovery recovery;
  EXPECT_FALSE(recovery.run("xhome/anna"));
  EXPECT_TRUE(matchesGolden(recovery.terminal.screen(), "recovery_typing"));
}

TEST(Recovery, EscLeavesThroughModeEighty) {
  Recovery recovery;
  EXPECT_THROW(recovery.run("\x1b"), common::ProgramEnd);
  EXPECT_EQ(recovery.terminal.resets(), 1);
  EXPECT_EQ(recovery.shell.lines, std::vector<std::string>{"mode 80"});
}

TEST(Recovery, WritesTheBatchFileByteForByte) {
  const std::string longField(255, 'd');
  const struct {
    std::string typed;
    std::string bytes;
  } cases[] = {
      {"", "@echo off\r\ncd\\"},
      {"home/anna/tirmo", "@echo off\r\ncd\\home/anna/tirmo"},
      {"  puhelin\\laskut, vanhat", "@echo off\r\ncd\\puhelin\\laskut"},
      {longField + "ignored", "@echo off\r\ncd\\" + longField},
  };
  for (const auto& c : cases) {
    Recovery recovery;
    ASSERT_TRUE(recovery.run("x" + c.typed + "\r")) << c.typed;
    ASSERT_EQ(recovery.shell.batchFiles.size(), 1u) << c.typed;
    EXPECT_EQ(recovery.shell.batchFiles[0], c.bytes) << c.typed;
  }
}

TEST(Recovery, TheBatchFileLivesInAPrivateDirectoryThatIsGoneAfterwards) {
  Recovery recovery;
  ASSERT_TRUE(recovery.run("x\r"));
  ASSERT_EQ(recovery.shell.batchPaths.size(), 1u);
  const fs::path batch = recovery.shell.batchPaths[0];
  EXPECT_EQ(batch.filename(), "TIRMOCFG.BAT");
  EXPECT_FALSE(fs::exists(batch.parent_path())) << batch;
}

TEST(Recovery, ThePrivateDirectoryIsOwnerOnly) {
  Recovery recovery;
  fs::perms seen{};
  recovery.shell.beforeBatch = [&](const std::string& path) {
    seen = fs::status(fs::path(path).parent_path()).permissions();
  };
  ASSERT_TRUE(recovery.run("x\r"));
  EXPECT_EQ(seen, fs::perms::owner_all);
}

// The prompt stands for the root of the file system; the first field of the line is the path.
TEST(Recovery, MakesTheNamedDirectoryCurrent) {
  Recovery recovery;
  const fs::path base = recovery.directory.path();
  const std::string below = base.relative_path().string();
  fs::create_directories(base / "Tariffit");
  fs::create_directories(base / "a,b");
  const struct {
    std::string typed;
    fs::path expected;
  } cases[] = {
      {below + "/Tariffit", base / "Tariffit"},
      {"   " + below + "/Tariffit", base / "Tariffit"},
      {below + "/Tariffit,muuta", base / "Tariffit"},
      {"\"" + below + "/a,b\"", base / "a,b"},
      {below + "/TARIFFIT", base / "Tariffit"},
      {"", "/"},
      {below + "/puuttuu", base},
  };
  for (const auto& c : cases) {
    fs::current_path(base);
    ASSERT_TRUE(recovery.run("x" + c.typed + "\r")) << c.typed;
    EXPECT_EQ(fs::current_path(), c.expected) << c.typed;
  }
}

TEST(Recovery, TypedTextIsOnlyEverAPath) {
  Recovery recovery;
  const fs::path base = recovery.directory.path();
  // Ctrl+J types a line feed, which must not start a second line of the batch file.
  for (std::string typed : {"x;touch made", "x|touch made", "x>made", "x&touch made",
                            "x\"`touch made`\"", "x$(touch made)", "x../../made", "xpuuttuu\ncd\\",
                            "xpuuttuu\nmode 80", "xpuuttuu\nren x y"}) {
    fs::current_path(base);
    ASSERT_TRUE(recovery.run(typed + "\r")) << typed;
    EXPECT_EQ(fs::current_path(), base) << typed;
    EXPECT_TRUE(fs::is_empty(base)) << typed;
  }
  EXPECT_EQ(recovery.terminal.resets(), 0);
}

TEST(Recovery, ABatchDirectoryThatCannotBeMadeEndsWithAReport) {
  Recovery recovery;
  ::setenv("TMPDIR", (recovery.directory.path() / "puuttuu").c_str(), 1);
  expectOneLineReport(recovery.fatalReport("x\r"));
  ::unsetenv("TMPDIR");
  EXPECT_TRUE(recovery.shell.batchFiles.empty());
}

TEST(Recovery, ABatchFileThatCannotBeDeletedEndsWithAReportAndLeavesNothing) {
  Recovery recovery;
  recovery.shell.beforeBatch = [](const std::string& path) {
    fs::remove(path);
    fs::create_directory(path);
    std::ofstream(fs::path(path) / "pidä");
  };
  EXPECT_THROW(recovery.run("x\r"), common::FatalFailure);
  ASSERT_EQ(recovery.shell.batchPaths.size(), 1u);
  EXPECT_FALSE(fs::exists(fs::path(recovery.shell.batchPaths[0]).parent_path()));
}

// The command interpreter cannot be started: every command line fails as it is handed over.
class UnstartableInterpreter : public RecordingInterpreter {
 public:
  using RecordingInterpreter::RecordingInterpreter;
  void runCommand(std::string_view commandLine) override {
    lines.emplace_back(commandLine);
    common::fail(common::FailureNumber::FileNotFound);
  }
};

// Whether it fails on "mode 80" after Esc or on the batch file, the failure is not trapped again.
TEST(Recovery, AnInterpreterThatCannotBeStartedEndsWithAReportAndLeavesNothing) {
  for (const std::string_view keys : {"\x1b", "x\r"}) {
    RecoveryWith<UnstartableInterpreter> recovery;
    expectOneLineReport(recovery.fatalReport(keys));
    const auto& shell = recovery.shell;
    ASSERT_EQ(shell.lines.size(), 1u) << ::testing::PrintToString(keys);
    if (keys == "\x1b") {
      EXPECT_EQ(shell.lines[0], "mode 80");
    } else {
      EXPECT_FALSE(fs::exists(fs::path(shell.lines[0]).parent_path())) << shell.lines[0];
    }
  }
}

}  // namespace
}  // namespace tirmo::testing

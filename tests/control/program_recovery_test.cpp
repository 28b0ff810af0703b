// The recovery inside whole runs of the program: every failure of a cycle leads to it, the
// directory named there is where the next cycle starts, and nothing of it is left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/golden.h"
#include "support/program_run.h"
#include "support/tariff_fixture.h"

namespace tirmo::testing {
namespace {

namespace fs = std::filesystem;

// The path of a directory as it is typed after the prompt, which stands for the root.
std::string typed(const fs::path& directory) {
  return directory.relative_path().string();
}

TEST(ProgramRecovery, AMissingTariffFileShowsTheRecoveryBeforeAnythingElse) {
  ProgramRun run;
  EXPECT_EQ(run.run(""), RunEnd::KeysExhausted);
  EXPECT_TRUE(matchesGolden(run.terminal.screen(), "recovery_question"));
  EXPECT_TRUE(run.shell.lines.empty()) << "the font loader ran before the tariffs were read";
}

TEST(ProgramRecovery, TheNamedDirectoryHoldsTheFilesAndTheNextCycleStartsThere) {
  ProgramRun run;
  const fs::path tariffs = run.directory.path() / "Puhelin" / "Hinnat";
  run.directory.write("Puhelin/Hinnat/tirmo.cfg", TariffFixture{}.bytes());
  EXPECT_EQ(run.run("x" + typed(tariffs) + "\r"), RunEnd::KeysExhausted);
  EXPECT_TRUE(matchesGolden(run.terminal.screen(), "first_screen"));
  EXPECT_EQ(fs::current_path(), tariffs);
}

// Failures that have nothing to do with missing files look the same to the user.
TEST(ProgramRecovery, EveryFailureOfACycleShowsTheSameScreen) {
  const auto withPerCall = [](std::string value) {
    TariffFixture tariffs;
    tariffs.perCallCharge = std::move(value);
    return tariffs.bytes();
  };
  TariffFixture hugeIgnored;
  hugeIgnored.ignoredValue = "3E9";
  std::string misspelt = TariffFixture{}.bytes();
  misspelt.replace(misspelt.find("# Kauk"), 6, "# kauk");
  const struct {
    const char* what;
    std::string file;
    const char* keys;
  } cases[] = {
      {"a tariff too large for a float", withPerCall("1E306"), ""},
      {"ignoredValue beyond 32 bits", hugeIgnored.bytes(), ""},
      {"a misspelt marker", misspelt, ""},
      {"the file ends inside a group", TariffFixture{}.bytes().substr(0, misspelt.find("# Muut")),
       ""},
      {"a charge too large to split", withPerCall("3E11"), "\rP\r"},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.directory.write("tirmo.cfg", c.file);
    EXPECT_EQ(run.run(c.keys), RunEnd::KeysExhausted) << c.what;
    EXPECT_TRUE(matchesGolden(run.terminal.screen(), "recovery_question")) << c.what;
  }
}

TEST(ProgramRecovery, ManyRecoveriesInARowLeaveNothingPending) {
  ProgramRun run;
  run.directory.write("oikea/tirmo.cfg", TariffFixture{}.bytes());
  std::string keys;
  for (int attempt = 0; attempt < 10; ++attempt)
    keys += "x" + typed(run.directory.path()) + "/väärä\r";
  keys += "x" + typed(run.directory.path() / "oikea") + "\r";
  EXPECT_EQ(run.run(keys), RunEnd::KeysExhausted);
  EXPECT_TRUE(matchesGolden(run.terminal.screen(), "first_screen"));
  EXPECT_EQ(fs::current_path(), run.directory.path() / "oikea");
  ASSERT_EQ(run.shell.batchPaths.size(), 11u);

  // The count, the call type, one unit: a whole local calculation, then Esc on its result.
  EXPECT_EQ(run.run("\rP\r\x1b"), RunEnd::Ended);
  EXPECT_EQ(run.terminal.resets(), 1);
  for (const auto& batch : run.shell.batchPaths) {
    EXPECT_FALSE(fs::exists(fs::path(batch).parent_path())) << batch;
  }
}

TEST(ProgramRecovery, EscAtTheRecoveryEndsThroughModeEighty) {
  ProgramRun run;
  EXPECT_EQ(run.run("\x1b"), RunEnd::Ended);
  EXPECT_EQ(run.terminal.resets(), 1);
}

TEST(ProgramRecovery, AFailureWhileRecoveringEndsTheProgramWithAReport) {
  ProgramRun run;
  {
    const ScopedTemporaryRoot missing(run.directory.path() / "ei-ole");
    EXPECT_EQ(run.run("x\r"), RunEnd::Fatal);
  }
  EXPECT_EQ(run.fatalReport.rfind("tirmo: ", 0), 0u) << run.fatalReport;
  EXPECT_TRUE(run.shell.batchFiles.empty());
}

}  // namespace
}  // namespace tirmo::testing

// Whole-program runs through every stage of both paths, from the first key to the result and on
// into the next cycle, with a tariff file in a fresh current directory.
#include <gtest/gtest.h>

#include <string>

#include "common/cp437.h"
#include "common/failure.h"
#include "control/cycle.h"
#include "dialogue/dialogue_fixture.h"
#include "support/golden.h"
#include "support/program_run.h"
#include "support/tariff_fixture.h"

namespace tirmo::testing {
namespace {

// With the fixture's tariffs: a call costs 25 pennies, a local unit 30, a long-distance unit in
// band 2 another 60 for the first ten units.
RunEnd runWith(ProgramRun& run, const TariffFixture& tariffs, std::string_view keys) {
  run.directory.write("tirmo.cfg", tariffs.bytes());
  return run.run(keys);
}

TEST(Program, EveryStageOfBothPaths) {
  const struct {
    const char* keys;
    const char* golden;
  } cases[] = {
      {"", "first_screen"},                    // count 1 in yellow
      {"\r", "call_type_question"},            // one call, question and hint
      {"\rP", "narrow_duration"},              // local, the narrow box, duration 1 at column 29
      {"+\rK", "wide_duration"},               // two calls, the wide box, duration at 42
      {"++\rp*\r", "local_result"},            // 3 calls, 11 units: 75 + 330 = 405 pennies
      {"+\rk+++\r", "band_question"},          // two calls, 4 units, the four band labels
      {"+\rk+++\r2", "long_distance_result"},  // 50 + 120 + 240 = 410 pennies
  };
  for (const auto& c : cases) {
    ProgramRun run;
    EXPECT_EQ(runWith(run, {}, c.keys), RunEnd::KeysExhausted) << c.golden;
    EXPECT_TRUE(matchesGolden(run.screen(), c.golden));
  }
}

// A label is written as the file gives it: band 1 empty, band 2 over the box's right edge and
// into the result box, band 3 with a tab, band 4 too long for its row and started on the next.
TEST(Program, BandLabelsAsTheTariffFileGivesThem) {
  TariffFixture tariffs;
  tariffs.bandLabel = {"", std::string(38, '-') + "reunan yli", "klo\t8-17",
                       std::string(69, '=') + "78 merkki"};
  ProgramRun run;
  EXPECT_EQ(runWith(run, tariffs, "\rK\r1"), RunEnd::KeysExhausted);
  EXPECT_TRUE(matchesGolden(run.screen(), "band_labels_result"));
}

TEST(Program, EscLeavesThroughModeEightyExceptAtTheBandPrompt) {
  const struct {
    const char* where;
    const char* keys;
    int resets;
  } cases[] = {
      {"count", "+\x1b", 1},       {"call type", "\r\x1b", 1},
      {"duration", "\rP+\x1b", 1}, {"local result", "\rP\r\x1b", 1},
      {"band", "\rK\r\x1b", 0},    {"long-distance result", "\rK\r4\x1b", 1},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    EXPECT_EQ(runWith(run, {}, std::string(c.keys) + "\r\r"), RunEnd::Ended) << c.where;
    EXPECT_EQ(run.terminal.resets(), c.resets) << c.where;
    EXPECT_EQ(run.terminal.keysLeft(), 2u) << c.where;
  }
}

// Enter starts over from a cleared screen and reads the file again: the second result is the one
// a fresh run on the changed file shows, with nothing of the first left on the screen.
TEST(Program, EnterOnAResultStartsAFreshCycleWithTheFileAsItIsThen) {
  TariffFixture changed;
  changed.perCallCharge = "3";
  changed.perUnitCharge = "2";
  changed.bandLabel = {"Yö", "Aamu", "Päivä", "Ilta"};
  changed.bandFirstRate = {"1", "1", "1", "1"};
  const struct {
    const char* path;
    std::string first;  // ends on its result screen
    std::string second;
    int row;  // where the second result's amount stands
    int column;
    const char* amount;
  } cases[] = {
      // 101 units: 2 calls * 25 + 101 * 30 = 3080 pennies; then 1 call, 1 unit: 5 pennies.
      {"local", "+\rP.\r", "\rP\r", 15, 27, " 0 markkaa ja 5 penniä"},
      // 21 calls, 10 units, band 1: 525 + 300 + 900 = 1725 pennies, 17 markkaa at column 49;
      // then 1 call, 3 units, band 4: 3 + 6 + 3 = 12 pennies, 0 markkaa at column 50.
      {"long distance", "**\rK*-\r1", "\rK++\r4", 18, 50, " 0 markkaa ja 12 penniä"},
  };
  for (const auto& c : cases) {
    // The tariff file is replaced while the first result waits for Enter.
    ScriptedProgram<DisturbedTerminal> run;
    run.directory.write("tirmo.cfg", TariffFixture{}.bytes());
    run.terminal.disturbAt(static_cast<int>(c.first.size()),
                           [&] { run.directory.write("tirmo.cfg", changed.bytes()); });
    EXPECT_FALSE(run.run(c.first + "\r" + c.second, [&] {
      control::runProgram(run.console, run.shell);
    })) << c.path;

    ProgramRun fresh;
    EXPECT_EQ(runWith(fresh, changed, c.second), RunEnd::KeysExhausted) << c.path;
    EXPECT_TRUE(sameScreen(fresh.screen(), run.console.image())) << c.path;
    const std::string amount = common::cp437::fromUtf8(c.amount);
    for (std::size_t i = 0; i < amount.size(); ++i) {
      EXPECT_EQ(run.console.image().at(c.row, c.column + static_cast<int>(i)).character,
                static_cast<std::uint8_t>(amount[i]))
          << c.path << " column " << c.column + static_cast<int>(i);
    }
  }
}

}  // namespace
}  // namespace tirmo::testing

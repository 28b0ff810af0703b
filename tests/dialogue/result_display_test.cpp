// The result screens on their own: the words chosen by number, the columns of both forms, and the
// wait that only Enter and Esc leave.
#include "dialogue/result_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/failure.h"
#include "dialogue/dialogue_fixture.h"

namespace tirmo::testing {
namespace {

using common::cp437::fromUtf8;

// Leaves the first member at zero, so the cases differ only in marks and pennies.
charge::ChargeResult chargeOf(std::int32_t marks, std::int16_t pennies) {
  return {0, marks, pennies};
}

// A text a result writes, as code page 437, where it begins.
struct Piece {
  int row;
  int column;
  // One byte for each screen cell, so size() is also the width. Text with ä must go through
  // fromUtf8 first, since UTF-8 spends two bytes on that letter.
  std::string text;
};

// Runs a result on a fresh dialogue until Enter leaves it: the screen must be the one it began
// with and the pieces in white on blue, the cursor after the last of them.
void expectResult(const std::vector<Piece>& pieces, const std::function<void(Dialogue&)>& show,
                  const std::string& name) {
  Dialogue dialogue;
  // Taken before the run, so a stray change to a cell outside the pieces also fails the
  // comparison.
  display::ScreenImage expected = dialogue.console.image();
  for (const Piece& piece : pieces)
    put(expected, piece.row, piece.column, piece.text, kWhiteOnBlue);
  // The cursor follows the piece listed last, so pieces must not be empty and their order matters.
  expected.cursorRow = pieces.back().row;
  // The column just past the text: 42 characters from column 6, as in "Puhelun hinnaksi tuli 1
  // markka ja 0 penniä", leave the cursor in column 48.
  expected.cursorColumn = pieces.back().column + static_cast<int>(pieces.back().text.size());
  // A failed assertion returns from this helper only; the caller's loop goes on to its next case.
  ASSERT_TRUE(dialogue.run("\r", [&] { show(dialogue); })) << name;
  EXPECT_TRUE(sameScreen(expected, dialogue.console.image())) << name;
}

// One call gives "Puhelun" and more give "Puheluiden"; exactly 1 gives "markka" and "penni", while
// 0 takes the same form as larger numbers. The space after "penni" is expected output and counts
// towards the cursor column.
TEST(LocalResult, OneLineFromColumnSix) {
  const struct {
    std::int32_t callCount;
    std::int32_t marks;
    std::int16_t pennies;
    const char* line;
  } cases[] = {
      {1, 3, 50, "Puhelun hinnaksi tuli 3 markkaa ja 50 penniä"},
      {2, 1, 1, "Puheluiden hinnaksi tuli 1 markka ja 1 penni "},
      {1, 0, 0, "Puhelun hinnaksi tuli 0 markkaa ja 0 penniä"},
      {1, 1, 0, "Puhelun hinnaksi tuli 1 markka ja 0 penniä"},
      {99999, 0, 1, "Puheluiden hinnaksi tuli 0 markkaa ja 1 penni "},
      {3, 100, 99, "Puheluiden hinnaksi tuli 100 markkaa ja 99 penniä"},
  };
  for (const auto& c : cases) {
    expectResult(
        {{15, 6, fromUtf8(c.line)}},
        [&](Dialogue& dialogue) {
          dialogue::showLocalResult(dialogue.console, dialogue.shell, c.callCount,
                                    chargeOf(c.marks, c.pennies));
        },
        c.line);
  }
}

// The heading starts one column further left for several calls. The amount, leading space
// included, starts in column 50 below 10 marks, 49 from 10 and 48 from 100, where it stays even
// for 1000000.
TEST(LongDistanceResult, HeadingOnRowSeventeenAmountOnRowEighteen) {
  const struct {
    std::int32_t callCount;
    std::int32_t marks;
    std::int16_t pennies;
    int headingColumn;
    const char* heading;
    int amountColumn;
    const char* amount;
  } cases[] = {
      {2, 1, 1, 47, "Kaukopuheluiden hinnaksi tuli", 50, " 1 markka ja 1 penni "},
      {1, 0, 80, 48, "Kaukopuhelun hinnaksi tuli", 50, " 0 markkaa ja 80 penniä"},
      {1, 0, 0, 48, "Kaukopuhelun hinnaksi tuli", 50, " 0 markkaa ja 0 penniä"},
      {1, 9, 5, 48, "Kaukopuhelun hinnaksi tuli", 50, " 9 markkaa ja 5 penniä"},
      {2, 10, 10, 47, "Kaukopuheluiden hinnaksi tuli", 49, " 10 markkaa ja 10 penniä"},
      {5, 99, 99, 47, "Kaukopuheluiden hinnaksi tuli", 49, " 99 markkaa ja 99 penniä"},
      {1, 100, 1, 48, "Kaukopuhelun hinnaksi tuli", 48, " 100 markkaa ja 1 penni "},
      {2, 999, 99, 47, "Kaukopuheluiden hinnaksi tuli", 48, " 999 markkaa ja 99 penniä"},
      {1, 1000000, 0, 48, "Kaukopuhelun hinnaksi tuli", 48, " 1000000 markkaa ja 0 penniä"},
  };
  for (const auto& c : cases) {
    // The amount comes last because expectResult expects the cursor after the last piece.
    expectResult(
        {{17, c.headingColumn, c.heading}, {18, c.amountColumn, fromUtf8(c.amount)}},
        [&](Dialogue& dialogue) {
          dialogue::showLongDistanceResult(dialogue.console, dialogue.shell, c.callCount,
                                           chargeOf(c.marks, c.pennies));
        },
        c.amount);
  }
}

TEST(WaitForNextCycle, OnlyEnterAndEscLeave) {
  Dialogue dialogue;
  const charge::ChargeResult charge = chargeOf(3, 50);
  // With no keys to read, the result is still waiting when the run ends, hence false.
  EXPECT_FALSE(dialogue.run(
      "", [&] { dialogue::showLocalResult(dialogue.console, dialogue.shell, 1, charge); }));
  const display::ScreenImage shown = dialogue.console.image();
  // The zero byte is appended separately, since a string built from a literal would stop at it.
  EXPECT_FALSE(dialogue.run(std::string("ab 1+*\t\b") + '\0',
                            [&] { dialogue::waitForNextCycle(dialogue.console, dialogue.shell); }));
  EXPECT_TRUE(sameScreen(shown, dialogue.console.image()));
  EXPECT_TRUE(
      dialogue.run("x\r", [&] { dialogue::waitForNextCycle(dialogue.console, dialogue.shell); }));
  // The "x" was read and passed over, and Enter was used up too.
  EXPECT_EQ(dialogue.terminal.keysLeft(), 0u);
  EXPECT_THROW(
      dialogue.run("x\x1b", [&] { dialogue::waitForNextCycle(dialogue.console, dialogue.shell); }),
      common::ProgramEnd);
  // Counted over all four runs on this dialogue: only the one ended by Esc resets the terminal.
  EXPECT_EQ(dialogue.terminal.resets(), 1);
}

}  // namespace
}  // namespace tirmo::testing

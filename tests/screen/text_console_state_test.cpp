// The console's colours and cursor: setColour, locate and clearScreen, with the arguments they
// refuse and what a refusal leaves behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "console_checks.h"
#include "screen/text_console.h"
#include "support/golden.h"
#include "support/scripted_terminal.h"

namespace tirmo::testing {
namespace {

using common::FailureNumber;
using screen::TextConsole;

// Both constants have the optional type that the tables store, so a row's expectation compares
// directly with what failureOf returns.
constexpr std::optional<FailureNumber> kRefused = FailureNumber::IllegalArgument;
constexpr std::optional<FailureNumber> kAccepted = std::nullopt;

TEST(ConsoleState, StartsInLightGreyOnBlackWithTheCursorHidden) {
  ScriptedTerminal terminal;
  TextConsole console{terminal};
  EXPECT_EQ(console.attribute(), 0x07);
  EXPECT_FALSE(console.image().cursorVisible);
  EXPECT_FALSE(console.wrapPending());
}

// The attribute is the foreground's low four bits, the background times 16, and 0x80 for blink
// when the foreground is 16 or more. For 20 on 2 that is 4 + 0x20 + 0x80 = 0xA4. The foreground is
// checked and set before the background is looked at, so 14 on 16 is refused but leaves 0x1E,
// whereas 32 on 3 leaves the old 0x19.
TEST(ConsoleState, SetColourChangesTheAttributeAndNothingOnTheScreen) {
  const struct {
    int fromForeground, fromBackground;
    int foreground;
    // Empty stands for the call with one argument, which keeps the background already set.
    std::optional<int> background;
    std::uint8_t attribute;
    std::optional<FailureNumber> failure;
  } cases[] = {
      {7, 0, 9, 1, 0x19, kAccepted},
      {9, 1, 14, {}, 0x1E, kAccepted},
      {9, 1, 0, {}, 0x10, kAccepted},
      {9, 1, 31, {}, 0x9F, kAccepted},  // white with blink
      {9, 1, 16, {}, 0x90, kAccepted},
      {31, 1, 15, {}, 0x1F, kAccepted},  // a foreground below 16 clears the blink
      {7, 0, 14, 9, 0x1E, kAccepted},    // backgrounds 8..15 act as 0..7
      {7, 0, 0, 15, 0x70, kAccepted},
      {9, 1, 7, 8, 0x07, kAccepted},
      {7, 0, 20, 2, 0xA4, kAccepted},
      {31, 0, 31, 3, 0xBF, kAccepted},  // a background keeps the blink
      {9, 1, 14, 16, 0x1E, kRefused},   // the foreground has changed
      {9, 1, 14, -1, 0x1E, kRefused},
      {9, 1, 32, {}, 0x19, kRefused},
      {9, 1, 32, 3, 0x19, kRefused},  // nothing has changed
      {9, 1, -1, {}, 0x19, kRefused},
      {9, 1, -1, 3, 0x19, kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "from " << c.fromForeground << " on " << c.fromBackground << ", setColour "
                 << c.foreground << " on " << (c.background ? std::to_string(*c.background) : "-"));
    ScriptedTerminal terminal;
    TextConsole console{terminal};
    console.setColour(c.fromForeground, c.fromBackground);
    // Puts characters on the screen in the old colours; a setColour that recoloured existing cells
    // would change them.
    console.printText("abc");
    const display::ScreenImage before = console.image();
    const auto failure = failureOf([&] {
      if (c.background) {
        console.setColour(c.foreground, *c.background);
      } else {
        console.setColour(c.foreground);
      }
    });
    EXPECT_EQ(failure, c.failure);
    // Checked after a refusal too, since the table also states what a refused call leaves behind.
    EXPECT_EQ(console.attribute(), c.attribute);
    EXPECT_EQ(describeDifferences(before, console.image()), "");
  }
}

TEST(ConsoleState, LocateMovesOnlyWhenRowAndColumnAreBothInRange) {
  const struct {
    int row, column;
    std::optional<FailureNumber> failure;
  } cases[] = {
      {1, 1, kAccepted},  {25, 80, kAccepted}, {25, 1, kAccepted}, {1, 80, kAccepted},
      {26, 5, kRefused},  {0, 5, kRefused},    {-1, 5, kRefused},  {5, 0, kRefused},
      {5, 81, kRefused},  {5, -3, kRefused},   {26, 0, kRefused},  {0, 81, kRefused},
      {25, 81, kRefused}, {26, 80, kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "locate " << c.row << ", " << c.column);
    ScriptedTerminal terminal;
    TextConsole console{terminal};
    // A pending wrap, which a move cancels and a refusal keeps.
    console.locate(24, 80);
    // Filling row 24 column 80 puts the cursor at row 24 column 1 with the scroll still owed. No
    // accepted row of the table names that position, so each accepted move is visible.
    console.printText("x");
    // Without a pending wrap the last check of the loop would say nothing about whether a move
    // cancels it, so the case stops here.
    ASSERT_TRUE(console.wrapPending());
    const Position before = cursorOf(console.image());
    EXPECT_EQ(failureOf([&] { console.locate(c.row, c.column); }), c.failure);
    const Position expected = c.failure ? before : Position{c.row, c.column};
    EXPECT_EQ(cursorOf(console.image()), expected);
    // Pending exactly when the call was refused: a refusal must leave the wrap as well as the
    // cursor untouched.
    EXPECT_EQ(console.wrapPending(), c.failure.has_value());
  }
}

TEST(ConsoleState, ClearScreenBlanksAllRowsInTheCurrentAttributeAndHomes) {
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the console is
    // handed in by the loop.
    void (*clear)(TextConsole&);
    // For "ab\fcd" the "ab" is wiped with the rest and "cd" starts at row 1 column 1, which puts
    // the cursor in column 3.
    std::string rowOne;  // what the clearing write left on row 1
    Position cursor;
  } cases[] = {
      {"clearScreen", [](TextConsole& c) { c.clearScreen(); }, "", {1, 1}},
      {"code 12", [](TextConsole& c) { c.printText("\f"); }, "", {1, 1}},
      {"code 12 inside a text", [](TextConsole& c) { c.printText("ab\fcd"); }, "cd", {1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedTerminal terminal;
    TextConsole console{terminal};
    paintLetterRows(console);
    console.locate(24, 80);
    console.printText("x");  // a wrap pending, which the clear cancels
    // 31 on 4 gives 0x0F + 0x40 + 0x80 = 0xCF. Set after the letters are painted, it shows that
    // the clear uses the current attribute and not that of the cells it wipes.
    console.setColour(31, 4);
    c.clear(console);

    display::ScreenImage expected;
    // Fills row 25 as well: unlike a scroll, a clear does not spare it.
    expected.cells.fill(display::Cell{' ', 0xCF});
    overlay(expected, {{1, 1, c.rowOne}}, 0xCF);
    expected.cursorRow = c.cursor.row;
    expected.cursorColumn = c.cursor.column;
    EXPECT_EQ(describeDifferences(expected, console.image()), "");
    EXPECT_FALSE(console.wrapPending());
  }
}

}  // namespace
}  // namespace tirmo::testing

// Writing through the console: control codes, the wrap at column 80, the scrolling of rows 1..24,
// the fit test and the number format. Every case starts on a screen of one letter per row, so the
// whole expected screen, scrolls included, follows from the table row.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console_checks.h"
#include "screen/text_console.h"
#include "support/golden.h"
#include "support/scripted_terminal.h"

namespace tirmo::testing {
namespace {

using screen::TextConsole;
using At = Position;
using Runs = std::vector<Run>;

// Yellow on blue: every cell the case writes, and the blank row each scroll brings in.
constexpr std::uint8_t kWriting = 0x1E;

// One row of a table, initialised by position, so the fields must keep their order. The last two
// have defaults and can be left out, but a row that expects a beep has to state wrapPending first,
// as in "false, 1".
struct WriteCase {
  std::string name;
  At start;
  std::string text;            // written with printText at start
  // A plain function pointer, so a lambda in a table must capture nothing; it can still use kTen
  // and the other constants because they stand at namespace scope.
  void (*then)(TextConsole&);  // what follows it, if anything
  int scrolls;                 // how often rows 1..24 have moved up at the end
  Runs runs;                   // what was written, where it stands at the end
  At cursor;
  // True when a write has ended in column 80 of row 24 or 25 and the scroll is still owed. The
  // cursor is then expected at row 24 column 1 already, although no row has moved for it yet.
  bool wrapPending = false;
  int beeps = 0;
};

// Gives the member call the shape of WriteCase::then, which cannot hold a pointer to a member
// function.
void newLine(TextConsole& console) {
  console.newLine();
}

// The cells a tab is expected to fill. They are compared in the writing colour, so a tab that
// moved the cursor without writing would fail.
std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

// Ten characters are the edge of the fit test: from column 71 they end in column 80, from column
// 72 they would need column 81. This constant and the three below must stay above the tables that
// copy them, since namespace-scope objects in one source file are initialised in order of
// definition.
const std::string kTen = "0123456789";
const std::string kEighty = sampleText(80);
const std::string kEightyOne = sampleText(81);
const std::string kNinety = sampleText(90);

// Plays one row on a fresh console and compares the whole screen, so a stray write or a wrong
// scroll far from the cursor fails too.
void check(const WriteCase& c) {
  SCOPED_TRACE(c.name);
  // Declared before the console that is built on it, so that it is destroyed after it.
  ScriptedTerminal terminal;
  TextConsole console{terminal};
  paintLetterRows(console);
  // Foreground 14 on background 1 gives the attribute 1 * 16 + 14 = 0x1E, which is kWriting. The
  // two must change together.
  console.setColour(14, 1);
  console.locate(c.start.row, c.start.column);
  console.printText(c.text);
  // Runs with no locate in between, so it meets the cursor and any pending scroll just as the text
  // left them.
  if (c.then != nullptr) c.then(console);

  // Scroll first, overlay second: the runs give final positions, so text written on row 24 and
  // then scrolled once is listed at row 23. Row 25 is outside the scroll and its runs stay where
  // they were written.
  display::ScreenImage expected = scrolledLetterRows(c.scrolls, kWriting);
  overlay(expected, c.runs, kWriting);
  expected.cursorRow = c.cursor.row;
  expected.cursorColumn = c.cursor.column;
  EXPECT_EQ(describeDifferences(expected, console.image()), "");
  // Checked apart from the cursor, because row 24 column 1 is the expected position both after a
  // finished scroll and while one is still owed.
  EXPECT_EQ(console.wrapPending(), c.wrapPending);
  EXPECT_EQ(terminal.beeps(), c.beeps);
}

// A tab writes 8 - (column - 1) % 8 blanks: from column 20 that is 8 - 3 = 5, which puts the
// cursor at 25. Codes 28 and 31 do not lead from row 24 to row 25, while 29 and 30 do lead from
// row 25 back to row 24. The last row splits its string because b, c and d are hex digits, which a
// \x escape would swallow.
const std::vector<WriteCase> kControlCodes = {
    {"7 beeps and stays", At{5, 10}, "\a", nullptr, 0, Runs{}, At{5, 10}, false, 1},
    {"7 twice beeps twice", At{5, 10}, "\a\a", nullptr, 0, Runs{}, At{5, 10}, false, 2},
    {"9 from column 1 to 9", At{2, 1}, "\t", nullptr, 0, Runs{{2, 1, blanks(8)}}, At{2, 9}},
    {"9 from column 8 to 9", At{2, 8}, "\t", nullptr, 0, Runs{{2, 8, blanks(1)}}, At{2, 9}},
    {"9 from column 9 to 17", At{2, 9}, "\t", nullptr, 0, Runs{{2, 9, blanks(8)}}, At{2, 17}},
    {"9 from column 20 to 25", At{2, 20}, "\t", nullptr, 0, Runs{{2, 20, blanks(5)}}, At{2, 25}},
    {"9 between characters", At{2, 1}, "a\tb\tc", nullptr, 0,
     Runs{{2, 1, "a" + blanks(7) + "b" + blanks(7) + "c"}}, At{2, 18}},
    {"9 from column 73 runs to 80 and wraps", At{3, 73}, "\t", nullptr, 0, Runs{{3, 73, blanks(8)}},
     At{4, 1}},
    {"9 from column 80 wraps", At{3, 80}, "\t", nullptr, 0, Runs{{3, 80, blanks(1)}}, At{4, 1}},
    {"9 ending row 24 leaves the scroll pending", At{24, 77}, "\t", nullptr, 0,
     Runs{{24, 77, blanks(4)}}, At{24, 1}, true},
    {"9 ending row 24 with text after it scrolls", At{24, 77}, "\tx", nullptr, 1,
     Runs{{23, 77, blanks(4)}, {24, 1, "x"}}, At{24, 2}},
    {"10 to the next row", At{5, 10}, "\n", nullptr, 0, Runs{}, At{6, 1}},
    {"10 on row 23", At{23, 40}, "\n", nullptr, 0, Runs{}, At{24, 1}},
    {"10 on row 24 scrolls", At{24, 40}, "\n", nullptr, 1, Runs{}, At{24, 1}},
    {"10 on row 25 scrolls", At{25, 40}, "\n", nullptr, 1, Runs{}, At{24, 1}},
    {"10 between characters", At{5, 10}, "a\nb", nullptr, 0, Runs{{5, 10, "a"}, {6, 1, "b"}},
     At{6, 2}},
    {"11 to row 1 column 1", At{12, 40}, "\v", nullptr, 0, Runs{}, At{1, 1}},
    {"11 then text", At{12, 40}, "a\vb", nullptr, 0, Runs{{12, 40, "a"}, {1, 1, "b"}}, At{1, 2}},
    {"13 to the next row", At{5, 10}, "\r", nullptr, 0, Runs{}, At{6, 1}},
    {"13 on row 23", At{23, 40}, "\r", nullptr, 0, Runs{}, At{24, 1}},
    {"13 on row 24 scrolls", At{24, 40}, "\r", nullptr, 1, Runs{}, At{24, 1}},
    {"13 on row 25 scrolls", At{25, 40}, "\r", nullptr, 1, Runs{}, At{24, 1}},
    {"28 one column right", At{5, 10}, "\x1C", nullptr, 0, Runs{}, At{5, 11}},
    {"28 from column 80 to the next row", At{5, 80}, "\x1C", nullptr, 0, Runs{}, At{6, 1}},
    {"28 from row 23 column 80", At{23, 80}, "\x1C", nullptr, 0, Runs{}, At{24, 1}},
    {"28 stays at row 24 column 80", At{24, 80}, "\x1C", nullptr, 0, Runs{}, At{24, 80}},
    {"28 stays at row 25 column 80", At{25, 80}, "\x1C", nullptr, 0, Runs{}, At{25, 80}},
    {"28 on row 25", At{25, 10}, "\x1C", nullptr, 0, Runs{}, At{25, 11}},
    {"29 one column left", At{5, 10}, "\x1D", nullptr, 0, Runs{}, At{5, 9}},
    {"29 from column 1 to the previous row", At{5, 1}, "\x1D", nullptr, 0, Runs{}, At{4, 80}},
    {"29 stays at row 1 column 1", At{1, 1}, "\x1D", nullptr, 0, Runs{}, At{1, 1}},
    {"29 from row 25 column 1", At{25, 1}, "\x1D", nullptr, 0, Runs{}, At{24, 80}},
    {"30 one row up", At{5, 10}, "\x1E", nullptr, 0, Runs{}, At{4, 10}},
    {"30 stays on row 1", At{1, 10}, "\x1E", nullptr, 0, Runs{}, At{1, 10}},
    {"30 from row 25", At{25, 3}, "\x1E", nullptr, 0, Runs{}, At{24, 3}},
    {"31 one row down", At{5, 10}, "\x1F", nullptr, 0, Runs{}, At{6, 10}},
    {"31 from row 23", At{23, 3}, "\x1F", nullptr, 0, Runs{}, At{24, 3}},
    {"31 stays on row 24", At{24, 3}, "\x1F", nullptr, 0, Runs{}, At{24, 3}},
    {"31 stays on row 25", At{25, 3}, "\x1F", nullptr, 0, Runs{}, At{25, 3}},
    {"moves between characters", At{5, 10},
     "a\x1D\x1D"
     "b\x1F\x1C"
     "c\x1E"
     "d",
     nullptr, 0, Runs{{5, 9, "ba"}, {6, 11, "c"}, {5, 12, "d"}}, At{5, 13}},
};

// The checks inside are EXPECTs, so a failing row does not stop the later ones, and the trace set
// in check names it.
TEST(ConsoleWriting, ControlCodesActAsTheirTableSays) {
  for (const WriteCase& c : kControlCodes)
    check(c);
}

TEST(ConsoleWriting, OtherCodesAreOrdinaryCharacters) {
  // Codes 7, 9 to 13 and 28 to 31 are left out of this list and of the range added below.
  std::vector<int> codes = {0, 1, 2, 3, 4, 5, 6, 8, 32, 65, 127, 128, 196, 255};
  for (int code = 14; code <= 27; ++code)
    codes.push_back(code);
  for (int code : codes) {
    const std::string name = "code " + std::to_string(code);
    // Built from a count and a character, so that code 0 gives a string of length one; taken from
    // a C string it would be empty.
    const std::string one(1, static_cast<char>(code));
    const std::string row(80, static_cast<char>(code));
    check({name, At{7, 7}, one, nullptr, 0, Runs{{7, 7, one}}, At{7, 8}});
    // 80 characters fill row 25 and leave a scroll pending, which the x then carries out. The x
    // lands at row 24 column 1, and row 25 keeps its 80 characters because the scroll does not
    // touch it.
    check({name + " filling row 25", At{25, 1}, row + "x", nullptr, 1,
           Runs{{25, 1, row}, {24, 1, "x"}}, At{24, 2}});
  }
}

// Wrapping below column 80 of rows 1 to 23 happens at once, but after row 24 or 25 the scroll
// waits for the next write, even a beep. So ten characters ending row 24, then newLine, scroll
// twice: the owed scroll lifts them to row 23 and the new line itself to row 22. A locate drops
// the owed scroll instead.
const std::vector<WriteCase> kWrapping = {
    {"text moves the cursor right", At{5, 5}, "abc", nullptr, 0, Runs{{5, 5, "abc"}}, At{5, 8}},
    {"column 80 wraps to the next row", At{5, 80}, "a", [](TextConsole& c) { c.printText("b"); }, 0,
     Runs{{5, 80, "a"}, {6, 1, "b"}}, At{6, 2}},
    {"row 23 column 80 wraps without a scroll", At{23, 80}, "a",
     [](TextConsole& c) { c.printText("b"); }, 0, Runs{{23, 80, "a"}, {24, 1, "b"}}, At{24, 2}},
    {"a text over rows 23 and 24 does not scroll", At{23, 1}, kEightyOne, nullptr, 0,
     Runs{{23, 1, kEighty}, {24, 1, kEightyOne.substr(80)}}, At{24, 2}},
    {"last character at row 24 column 80 leaves the scroll pending", At{24, 80}, "a", nullptr, 0,
     Runs{{24, 80, "a"}}, At{24, 1}, true},
    {"more characters after row 24 column 80 scroll at once", At{24, 1}, kEightyOne, nullptr, 1,
     Runs{{23, 1, kEighty}, {24, 1, kEightyOne.substr(80)}}, At{24, 2}},
    {"row 25 column 80 leaves the scroll pending", At{25, 80}, "z", nullptr, 0, Runs{{25, 80, "z"}},
     At{24, 1}, true},
    {"more characters after row 25 column 80 go on at row 24", At{25, 1}, kEightyOne, nullptr, 1,
     Runs{{25, 1, kEighty}, {24, 1, kEightyOne.substr(80)}}, At{24, 2}},
    {"row 25 before column 80", At{25, 5}, "zy", nullptr, 0, Runs{{25, 5, "zy"}}, At{25, 7}},
    {"the next write carries out the pending scroll", At{24, 71}, kTen,
     [](TextConsole& c) { c.printText("z"); }, 1, Runs{{23, 71, kTen}, {24, 1, "z"}}, At{24, 2}},
    {"a control code carries out the pending scroll", At{24, 71}, kTen,
     [](TextConsole& c) { c.printText("\x1E"); }, 1, Runs{{23, 71, kTen}}, At{23, 1}},
    {"a beep carries out the pending scroll", At{24, 71}, kTen,
     [](TextConsole& c) { c.printText("\a"); }, 1, Runs{{23, 71, kTen}}, At{24, 1}, false, 1},
    {"locate cancels the pending scroll", At{24, 71}, kTen,
     [](TextConsole& c) { c.locate(10, 10); }, 0, Runs{{24, 71, kTen}}, At{10, 10}},
    {"a text ending in column 80, then newLine, leaves one empty row", At{5, 71}, kTen, newLine, 0,
     Runs{{5, 71, kTen}}, At{7, 1}},
    {"a text ending at row 24 column 80, then newLine, scrolls twice", At{24, 71}, kTen, newLine, 2,
     Runs{{22, 71, kTen}}, At{24, 1}},
    {"newLine on row 23", At{23, 5}, "", newLine, 0, Runs{}, At{24, 1}},
    {"newLine on row 24 scrolls", At{24, 5}, "", newLine, 1, Runs{}, At{24, 1}},
    {"newLine on row 25 scrolls rows 1 to 24", At{25, 5}, "", newLine, 1, Runs{}, At{24, 1}},
    {"newLine twice on row 24 scrolls twice", At{24, 5}, "",
     [](TextConsole& c) { c.newLine(), c.newLine(); }, 2, Runs{}, At{24, 1}},
};

TEST(ConsoleWriting, WrapsAtColumn80AndScrollsRows1To24) {
  for (const WriteCase& c : kWrapping)
    check(c);
}

// A text of at most 80 characters that would pass column 80 starts on the next row, and the cells
// it skips keep their letters. A longer one is written from the cursor: 81 characters at column 2
// put 79 on row 5 and 2 on row 6. A number counts with its sign place and trailing blank, so 99999
// takes 7 columns and just fits from column 74. With a wrap pending, 80 characters fit from column
// 1, which costs one scroll and not two.
const std::vector<WriteCase> kFitting = {
    {"10 characters at column 71 of row 1", At{1, 71}, kTen, nullptr, 0, Runs{{1, 71, kTen}},
     At{2, 1}},
    {"10 characters at column 71 of row 23", At{23, 71}, kTen, nullptr, 0, Runs{{23, 71, kTen}},
     At{24, 1}},
    {"10 characters at column 72 start on the next row", At{5, 72}, kTen, nullptr, 0,
     Runs{{6, 1, kTen}}, At{6, 11}},
    {"10 characters at column 72 of row 24 scroll first", At{24, 72}, kTen, nullptr, 1,
     Runs{{24, 1, kTen}}, At{24, 11}},
    {"10 characters at column 72 of row 25 go to row 24", At{25, 72}, kTen, nullptr, 1,
     Runs{{24, 1, kTen}}, At{24, 11}},
    {"99999 at column 74 ends in column 80", At{5, 74}, "",
     [](TextConsole& c) { c.printNumber(99999); }, 0, Runs{{5, 74, " 99999 "}}, At{6, 1}},
    {"99999 at column 75 starts on the next row", At{5, 75}, "",
     [](TextConsole& c) { c.printNumber(99999); }, 0, Runs{{6, 1, " 99999 "}}, At{6, 8}},
    {"90 characters from column 5 wrap after column 80", At{5, 5}, kNinety, nullptr, 0,
     Runs{{5, 5, kNinety.substr(0, 76)}, {6, 1, kNinety.substr(76)}}, At{6, 15}},
    {"80 characters at column 2 start on the next row", At{5, 2}, kEighty, nullptr, 0,
     Runs{{6, 1, kEighty}}, At{7, 1}},
    {"81 characters at column 2 are written from there", At{5, 2}, kEightyOne, nullptr, 0,
     Runs{{5, 2, kEightyOne.substr(0, 79)}, {6, 1, kEightyOne.substr(79)}}, At{6, 3}},
    {"an empty text writes and moves nothing", At{5, 5}, "", nullptr, 0, Runs{}, At{5, 5}},
    {"an empty text leaves a pending scroll pending", At{24, 71}, kTen,
     [](TextConsole& c) { c.printText(""); }, 0, Runs{{24, 71, kTen}}, At{24, 1}, true},
    {"a pending wrap counts as column 1", At{24, 80}, "x",
     [](TextConsole& c) { c.printText(kEighty); }, 1, Runs{{23, 80, "x"}, {24, 1, kEighty}},
     At{24, 1}, true},
    {"newLine has no fit test", At{5, 80}, "", newLine, 0, Runs{}, At{6, 1}},
};

TEST(ConsoleWriting, FitTestStartsATextThatFitsARowOnTheNextRow) {
  for (const WriteCase& c : kFitting)
    check(c);
}

// The smallest value is among the cases because its magnitude, 2147483648, does not fit in an
// int32_t, so simply negating it would overflow.
TEST(ConsoleWriting, NumbersHaveASignPlaceDigitsAndATrailingBlank) {
  const struct {
    std::int32_t value;
    std::string text;  // without the trailing blank, which shows in the cursor column
  } cases[] = {
      {0, " 0"},
      {7, " 7"},
      {10, " 10"},
      {99999, " 99999"},
      {-1, "-1"},
      {-45, "-45"},
      {std::numeric_limits<std::int32_t>::max(), " 2147483647"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ScriptedTerminal terminal;
    TextConsole console{terminal};
    console.clearScreen();
    console.printNumber(c.value);
    EXPECT_EQ(rowText(console.image(), 1), c.text);
    // The cursor stands one column past the trailing blank: " 0" fills columns 1 and 2, the blank
    // takes column 3, and the cursor is at 2 + 2 = 4.
    EXPECT_EQ(cursorOf(console.image()), (At{1, static_cast<int>(c.text.size()) + 2}));
    // On a cleared row a written blank looks like an empty cell, so the blank is also checked in
    // the formatted text itself.
    EXPECT_EQ(screen::numberText(c.value).view(), c.text + " ");
  }
}

}  // namespace
}  // namespace tirmo::testing

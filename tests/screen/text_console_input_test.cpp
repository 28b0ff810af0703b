// Reading the keyboard: readKey and the line editor of readField, and what the screen shows at
// every wait for a key.
#include <gtest/gtest.h>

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
using Rows = std::vector<std::string>;

// Looks, at every wait for a key, at whether the console's whole image had been presented.
class WatchingTerminal : public ScriptedTerminal {
 public:
  // One record per readKey call, taken before the key is handed over, so it describes what stands
  // on the screen while the user is being waited for.
  struct Wait {
    bool presented;  // the last image presented is the console's image at the wait
    bool cursorVisible;
  };

  // Must be called before the first read: with no console set, a wait is recorded as not
  // presented, whatever the screen shows.
  void watch(const TextConsole& console) { console_ = &console; }

  // Compares first and delegates afterwards. Taken after the delegated call, the record would no
  // longer belong to the moment of waiting.
  display::Key readKey() override {
    const bool presented =
        console_ != nullptr && describeDifferences(console_->image(), screen()).empty();
    // The cursor flag comes from the presented screen, not from the console's own image, so a
    // cursor change that was never presented shows up here.
    waits_.push_back({presented, screen().cursorVisible});
    return ScriptedTerminal::readKey();
  }

  const std::vector<Wait>& waits() const { return waits_; }

 private:
  const TextConsole* console_ = nullptr;
  std::vector<Wait> waits_;
};

// The terminal is declared first because the console is built on a reference to it. Watching
// starts in the constructor body, when both members exist. The terminal then holds a pointer to
// its sibling member, so a copy's terminal would still watch the original's console.
struct Console {
  WatchingTerminal terminal;
  TextConsole console{terminal};
  Console() { terminal.watch(console); }
};

TEST(ConsoleKeys, ReadKeyDeliversTypedAheadKeysInOrder) {
  Console c;
  c.terminal.type("a\r\x1b");
  // Built with an explicit length: a std::string made from the literal "\0" would be empty and
  // type no key.
  c.terminal.type(std::string(1, '\0'));  // F1
  c.terminal.typeLeftArrow();
  c.terminal.type("\x03\x84\x8E");  // Ctrl+C, ä, Ä
  // Eight keys, eight codes. F1 and the Left arrow both read as 0, and 0x84 and 0x8E must come
  // back as 132 and 142, not as negative char values.
  const std::vector<int> expected = {'a', 13, 27, 0, 0, 3, 132, 142};
  std::vector<int> read;
  for (std::size_t i = 0; i < expected.size(); ++i)
    read.push_back(c.console.readKey());
  EXPECT_EQ(read, expected);
  EXPECT_EQ(c.terminal.keysLeft(), 0u);
}

TEST(ConsoleKeys, ReadKeyShowsEverythingWrittenWithTheCursorHidden) {
  Console c;
  c.terminal.type("xy");
  c.console.clearScreen();
  c.console.printText("first");
  c.console.readKey();
  c.console.locate(10, 10);
  c.console.printNumber(42);
  // Taken between the writing and the read, so that an echo of "y" or a moved cursor would differ
  // from it.
  const display::ScreenImage before = c.console.image();
  c.console.readKey();
  EXPECT_EQ(describeDifferences(before, c.console.image()), "") << "readKey wrote something";
  ASSERT_EQ(c.terminal.waits().size(), 2u);
  for (const auto& wait : c.terminal.waits()) {
    EXPECT_TRUE(wait.presented);
    EXPECT_FALSE(wait.cursorVisible);
  }
  // One present per readKey: clearing, printing and locating present nothing by themselves.
  EXPECT_EQ(c.terminal.presents(), 2);
}

// Keys of a line, as typed; each "\b" is typed as Backspace, or as the Left arrow when the case is
// run a second time with that key.
struct FieldCase {
  const char* name;
  std::string keys;
  std::string field;
  // Trailing blanks are absent from these strings, so a line of three blanks is expected as the
  // prompt alone. A final "" checks that the row below is empty; rows not listed are not looked
  // at.
  Rows rows;  // rows 6 on, as rowText reads them after Enter
  // Enter moves to column 1 of the row after the echo: row 7 for a line that stays on row 6, row
  // 10 for one that fills rows 6 to 9.
  At cursor;
};

// With the three characters of the prompt, 255 characters take 258 cells: 77 on row 6, 80 each on
// rows 7 and 8, and 18 on row 9. It stands before kFields because that table's initialiser reads
// it.
const std::string k255 = sampleText(255);

// The tab case counts its blanks from the prompt: the first blank takes column 4, the tab columns
// 5 to 8, two more blanks columns 9 and 10, which makes the seven before "ab". In the full-line
// Backspace case Q is never stored, so Backspace removes character 255 and Z takes its place: 254
// characters and Z.
const std::vector<FieldCase> kFields = {
    {"a word", "abc\r", "abc", Rows{"C:\\abc", ""}, At{7, 1}},
    {"Enter alone", "\r", "", Rows{"C:\\", ""}, At{7, 1}},
    {"Backspace on an empty line", "\b\b\r", "", Rows{"C:\\"}, At{7, 1}},
    {"Esc on an empty line", "\x1b\r", "", Rows{"C:\\"}, At{7, 1}},
    {"Backspace removes the last character", "abc\bd\r", "abd", Rows{"C:\\abd"}, At{7, 1}},
    {"Backspace down to empty and past it", "ab\b\b\bx\r", "x", Rows{"C:\\x"}, At{7, 1}},
    {"Esc removes the whole line", "abc\x1b\r", "", Rows{"C:\\"}, At{7, 1}},
    {"Esc then more typing", "abc\x1bxy\r", "xy", Rows{"C:\\xy"}, At{7, 1}},
    {"Esc on a line over two rows", sampleText(100) + "\x1bz\r", "z", Rows{"C:\\z", ""}, At{7, 1}},
    {"the field ends at a comma", "ab,cd\r", "ab", Rows{"C:\\ab,cd"}, At{7, 1}},
    {"a quoted field holds a comma", "\"x,y\"\r", "x,y", Rows{"C:\\\"x,y\""}, At{7, 1}},
    {"text after the closing quote is dropped", "\"x\"y,z\r", "x", Rows{"C:\\\"x\"y,z"}, At{7, 1}},
    {"an unpaired quote gives the rest of the line", "\"x,y\r", "x,y", Rows{"C:\\\"x,y"}, At{7, 1}},
    {"a quote inside a field is kept", "ab\"c,d\r", "ab\"c", Rows{"C:\\ab\"c,d"}, At{7, 1}},
    {"a line of blanks", "   \r", "", Rows{"C:\\"}, At{7, 1}},
    {"blanks and tabs at the start are skipped, blanks at the end kept", " \t  ab \r", "ab ",
     Rows{"C:\\" + std::string(7, ' ') + "ab"}, At{7, 1}},
    {"blanks before a quote are skipped", "  \"q\" , z\r", "q", Rows{"C:\\  \"q\" , z"}, At{7, 1}},
    {"a line feed at the start is skipped and moves the echo", "\nab\r", "ab",
     Rows{"C:\\", "ab", ""}, At{8, 1}},
    {"a key without a character is kept as 0", std::string("a\0b\r", 4), std::string("a\0b", 3),
     Rows{std::string("C:\\a\0b", 6)}, At{7, 1}},
    {"255 characters fill the line", k255 + "\r", k255,
     Rows{"C:\\" + k255.substr(0, 77), k255.substr(77, 80), k255.substr(157, 80), k255.substr(237),
          ""},
     At{10, 1}},
    {"the 256th character is ignored", k255 + "Q\r", k255,
     Rows{"C:\\" + k255.substr(0, 77), k255.substr(77, 80), k255.substr(157, 80), k255.substr(237)},
     At{10, 1}},
    {"Backspace works on a full line", k255 + "Q\bZ\r", k255.substr(0, 254) + "Z",
     Rows{"C:\\" + k255.substr(0, 77), k255.substr(77, 80), k255.substr(157, 80),
          k255.substr(237, 17) + "Z"},
     At{10, 1}},
};

// Types key by key, since the Left arrow has no character of its own and needs a separate call in
// the middle of the line.
void typeLine(WatchingTerminal& terminal, const std::string& keys, bool leftArrowForBackspace) {
  for (char key : keys) {
    if (key == '\b' && leftArrowForBackspace) {
      terminal.typeLeftArrow();
    } else {
      terminal.type(std::string(1, key));
    }
  }
}

TEST(ConsoleKeys, ReadFieldEditsTheLineAndReturnsItsFirstField) {
  for (bool leftArrow : {false, true}) {
    for (const FieldCase& f : kFields) {
      SCOPED_TRACE(::testing::Message() << f.name << (leftArrow ? ", with the Left arrow" : ""));
      Console c;
      c.console.setColour(9, 1);
      c.console.clearScreen();
      c.console.setColour(7, 0);
      // Starting on row 6 keeps even the longest line, which ends with the cursor on row 10, away
      // from the scroll at row 24.
      c.console.locate(6, 1);
      // The whole line is queued beforehand, because readField returns only after it has taken
      // Enter.
      typeLine(c.terminal, f.keys, leftArrow);
      EXPECT_EQ(c.console.readField("C:\\"), f.field);
      for (std::size_t i = 0; i < f.rows.size(); ++i) {
        EXPECT_EQ(rowText(c.console.image(), 6 + static_cast<int>(i)), f.rows[i])
            << "row " << 6 + i;
      }
      EXPECT_EQ(cursorOf(c.console.image()), f.cursor);
      EXPECT_EQ(c.terminal.keysLeft(), 0u);
    }
  }
}

TEST(ConsoleKeys, ReadFieldShowsTheCursorOnlyWhileReading) {
  Console c;
  c.console.clearScreen();
  c.console.locate(6, 1);
  // The literal is split because "\x1bc" would be read as one hexadecimal escape. Six keys belong
  // to the line, Enter included; "k" is left for the readKey below.
  c.terminal.type(
      "ab\b\x1b"
      "c\rk");
  EXPECT_EQ(c.console.readField("C:\\"), "c");
  EXPECT_FALSE(c.console.image().cursorVisible);
  c.console.readKey();
  const auto& waits = c.terminal.waits();
  ASSERT_EQ(waits.size(), 7u);
  for (std::size_t i = 0; i < waits.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "wait " << i + 1);
    EXPECT_TRUE(waits[i].presented);
    // Waits 0 to 5 are those of readField; wait 6 is readKey's, with the cursor hidden again.
    EXPECT_EQ(waits[i].cursorVisible, i < 6);
  }
}

TEST(ConsoleKeys, ReadFieldEchoesInTheCurrentAttributeAndErasesWithBlanks) {
  Console c;
  c.console.setColour(9, 1);
  c.console.clearScreen();
  c.console.setColour(14, 0);
  c.console.locate(6, 1);
  c.terminal.type("abcd\x1bxy\r");
  c.console.readField("C:\\");

  display::ScreenImage expected;
  expected.cells.fill(display::Cell{' ', 0x19});
  // "abcd" stood in columns 4 to 7. After Esc, "xy" covers 4 and 5, while 6 and 7 keep blanks in
  // 0x0E, the echo's colours, instead of returning to the 0x19 of the cleared screen.
  overlay(expected, {{6, 1, "C:\\xy  "}}, 0x0E);
  expected.cursorRow = 7;
  expected.cursorColumn = 1;
  EXPECT_EQ(describeDifferences(expected, c.console.image()), "");
}

TEST(ConsoleKeys, ReadFieldWritesThePromptWithoutAFitTest) {
  Console c;
  c.console.clearScreen();
  // The prompt takes columns 78 to 80, so the echo begins at row 7 column 1 and Enter goes on to
  // row 8.
  c.console.locate(6, 78);
  c.terminal.type("a\r");
  c.console.readField("C:\\");
  EXPECT_EQ(rowText(c.console.image(), 6), std::string(77, ' ') + "C:\\");
  EXPECT_EQ(rowText(c.console.image(), 7), "a");
  EXPECT_EQ(cursorOf(c.console.image()), (Position{8, 1}));
}

TEST(ConsoleKeys, ReadFieldEndsWithANewLineThatScrollsOnRow24) {
  Console c;
  c.console.clearScreen();
  // Enter on row 24 moves the typed line up to row 23 and leaves the cursor on a blank row 24.
  c.console.locate(24, 1);
  c.terminal.type("ab\r");
  EXPECT_EQ(c.console.readField("C:\\"), "ab");
  EXPECT_EQ(rowText(c.console.image(), 23), "C:\\ab");
  EXPECT_EQ(rowText(c.console.image(), 24), "");
  EXPECT_EQ(cursorOf(c.console.image()), (Position{24, 1}));
}

}  // namespace
}  // namespace tirmo::testing

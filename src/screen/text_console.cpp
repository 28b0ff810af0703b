#include "screen/text_console.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "common/failure.h"
#include "display/keys.h"

namespace tirmo::screen {
namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr int kLastScrollingRow = 24;
constexpr std::size_t kFieldLimit = 255;

void requireInRange(int value, int low, int high) {
  if (value < low || value > high) common::fail(common::FailureNumber::IllegalArgument);
}

}  // namespace

void TextConsole::setColour(int foreground) {
  requireInRange(foreground, 0, 31);
  attribute_ =
      display::attributeOf(foreground, display::backgroundOf(attribute_), foreground >= 16);
}

void TextConsole::setColour(int foreground, int background) {
  setColour(foreground);
  requireInRange(background, 0, 15);
  attribute_ = display::attributeOf(display::foregroundOf(attribute_), background % 8,
                                    display::blinks(attribute_));
}

void TextConsole::clearScreen() {
  image_.cells.fill(display::Cell{kBlank, attribute_});
  image_.cursorRow = 1;
  image_.cursorColumn = 1;
  wrapPending_ = false;
}

void TextConsole::locate(int row, int column) {
  requireInRange(row, 1, display::kRows);
  requireInRange(column, 1, display::kColumns);
  image_.cursorRow = row;
  image_.cursorColumn = column;
  wrapPending_ = false;
}

void TextConsole::printText(std::string_view text) {
  fitThenWrite(text);
}

void TextConsole::printNumber(std::int32_t value) {
  fitThenWrite(numberText(value));
}

void TextConsole::newLine() {
  write("\r");
}

std::uint8_t TextConsole::readKey() {
  present();
  return terminal_.readKey().character;
}

std::string TextConsole::readField(std::string_view prompt) {
  write(prompt);
  image_.cursorVisible = true;
  std::string line;
  auto eraseLast = [&] {
    line.pop_back();
    write("\x1D \x1D");
  };
  for (;;) {
    present();
    const display::Key key = terminal_.readKey();
    if (key.character == display::kEnter) break;
    if (key.character == '\b' || key.leftArrow) {
      if (!line.empty()) eraseLast();
    } else if (key.character == display::kEsc) {
      while (!line.empty())
        eraseLast();
    } else if (line.size() < kFieldLimit) {
      line.push_back(static_cast<char>(key.character));
      write(std::string_view(&line.back(), 1));
    }
  }
  image_.cursorVisible = false;
  write("\r");

  std::string_view rest = line;
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t\n"), rest.size()));
  if (!rest.empty() && rest.front() == '"') {
    rest.remove_prefix(1);
    return std::string(rest.substr(0, rest.find('"')));
  }
  return std::string(rest.substr(0, rest.find(',')));
}

// The fit test: a text that would run past column 80 but fits on a row starts on the next row.
void TextConsole::fitThenWrite(std::string_view text) {
  if (text.empty()) return;
  const int column = wrapPending_ ? 1 : image_.cursorColumn;
  const auto length = static_cast<int>(std::min<std::size_t>(text.size(), display::kColumns + 1));
  if (column + length - 1 > display::kColumns && length <= display::kColumns) write("\r");
  write(text);
}

// A run of characters from 32 up, none of them a control code, that ends before column 80 is
// stored at once: nothing in it wraps, scrolls or acts. Every other character, the one in column 80
// among them, goes through writeCharacter. The first screen's characters cost 50 k instructions
// one by one, 28 k so (callgrind).
void TextConsole::write(std::string_view characters) {
  while (!characters.empty()) {
    if (!wrapPending_) {
      const auto room = static_cast<std::size_t>(display::kColumns - image_.cursorColumn);
      const std::size_t end = std::min(room, characters.size());
      display::Cell* cell = &image_.at(image_.cursorRow, image_.cursorColumn);
      std::size_t plain = 0;
      for (; plain < end && static_cast<std::uint8_t>(characters[plain]) >= 32; ++plain)
        cell[plain] = display::Cell{static_cast<std::uint8_t>(characters[plain]), attribute_};
      image_.cursorColumn += static_cast<int>(plain);
      characters.remove_prefix(plain);
      if (characters.empty()) return;
    }
    writeCharacter(static_cast<std::uint8_t>(characters.front()));
    characters.remove_prefix(1);
  }
}

// The control codes as the console's code table lists them, one a row. Every other code, 0..6, 8
// and 14..27 among them, is an ordinary character and shows its code page 437 symbol.
const TextConsole::ControlCode TextConsole::kControlCodes[] = {
    {7, &TextConsole::beep},          // the cursor does not move
    {9, &TextConsole::tab},           // blanks up to the next tab stop: column 9, 17, 25 and on
    {10, &TextConsole::lineFeed},     // column 1 of the next row, scrolling below row 24
    {11, &TextConsole::home},         // row 1, column 1
    {12, &TextConsole::clearScreen},  // the whole screen, as clearScreen
    {13, &TextConsole::lineFeed},     // as 10
    {28, &TextConsole::cursorRight},  // from column 80 to the next row, except on rows 24 and 25
    {29, &TextConsole::cursorLeft},   // from column 1 to column 80 of the row above, except at 1, 1
    {30, &TextConsole::cursorUp},     // except on row 1
    {31, &TextConsole::cursorDown},   // except on rows 24 and 25
};

// A wrap left pending by the last character of a write is carried out at the start of the next
// character written, whatever it is; within one write that is at once, so the two descriptions of
// the wrap (scroll at once when more follows, else leave it pending) are the same rule.
void TextConsole::writeCharacter(std::uint8_t character) {
  if (wrapPending_) {
    scroll();
    image_.cursorRow = kLastScrollingRow;
    image_.cursorColumn = 1;
    wrapPending_ = false;
  }
  // The control codes all lie below 32, so the ordinary characters, nearly all that is written,
  // are not looked for in the table.
  const auto* control = character < 32
                            ? std::ranges::find(kControlCodes, character, &ControlCode::code)
                            : std::end(kControlCodes);
  if (control == std::end(kControlCodes)) {
    putOrdinary(character);
  } else {
    (this->*control->action)();
  }
}

void TextConsole::putOrdinary(std::uint8_t character) {
  image_.at(image_.cursorRow, image_.cursorColumn) = display::Cell{character, attribute_};
  if (++image_.cursorColumn <= display::kColumns) return;
  image_.cursorColumn = 1;
  if (++image_.cursorRow > kLastScrollingRow) {
    image_.cursorRow = kLastScrollingRow;
    wrapPending_ = true;
  }
}

// Rows 2..24 move up by one, row 24 becomes blank in the current attribute; row 25 stays.
void TextConsole::scroll() {
  for (int row = 1; row < kLastScrollingRow; ++row) {
    for (int column = 1; column <= display::kColumns; ++column) {
      image_.at(row, column) = image_.at(row + 1, column);
    }
  }
  for (int column = 1; column <= display::kColumns; ++column) {
    image_.at(kLastScrollingRow, column) = display::Cell{kBlank, attribute_};
  }
}

// From columns 73..80 the blanks run to column 80 and wrap as any character there would.
void TextConsole::tab() {
  const int column = image_.cursorColumn;
  const int nextStop = ((column - 1) / 8 + 1) * 8 + 1;
  for (int count = nextStop - column; count > 0; --count)
    putOrdinary(kBlank);
}

void TextConsole::lineFeed() {
  image_.cursorColumn = 1;
  if (++image_.cursorRow > kLastScrollingRow) {
    scroll();
    image_.cursorRow = kLastScrollingRow;
  }
}

void TextConsole::home() {
  image_.cursorRow = 1;
  image_.cursorColumn = 1;
}

void TextConsole::cursorRight() {
  if (image_.cursorColumn < display::kColumns) {
    ++image_.cursorColumn;
  } else if (image_.cursorRow < kLastScrollingRow) {
    image_.cursorColumn = 1;
    ++image_.cursorRow;
  }
}

void TextConsole::cursorLeft() {
  if (image_.cursorColumn > 1) {
    --image_.cursorColumn;
  } else if (image_.cursorRow > 1) {
    image_.cursorColumn = display::kColumns;
    --image_.cursorRow;
  }
}

void TextConsole::cursorUp() {
  if (image_.cursorRow > 1) --image_.cursorRow;
}

void TextConsole::cursorDown() {
  if (image_.cursorRow < kLastScrollingRow) ++image_.cursorRow;
}

// Made in place, without a string on the heap's way: the stepper prints a number at every key
// (printNumber 0.34 k -> 0.18 k instructions a key, callgrind).
NumberText numberText(std::int32_t value) {
  const auto magnitude = value < 0 ? -static_cast<std::int64_t>(value) : std::int64_t{value};
  NumberText text;
  char* const first = text.bytes.data();
  first[0] = value < 0 ? '-' : ' ';
  char* const last = std::to_chars(first + 1, first + text.bytes.size() - 1, magnitude).ptr;
  *last = ' ';
  text.length = static_cast<std::size_t>(last + 1 - first);
  return text;
}

}  // namespace tirmo::screen

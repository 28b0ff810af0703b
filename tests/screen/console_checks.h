// Compact ways to state what a console screen should hold: a row read back as text, a screen of
// one letter per row on which every scroll shows, written runs of text, and the failure a call
// raises.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "display/screen_image.h"
#include "screen/text_console.h"

namespace tirmo::testing {

struct Position {
  int row;
  int column;
  friend bool operator==(const Position&, const Position&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Position& p) {
    return out << "row " << p.row << " column " << p.column;
  }
};

inline Position cursorOf(const display::ScreenImage& image) {
  return {image.cursorRow, image.cursorColumn};
}

// The characters of a row as code page 437 bytes, without the blanks at its end.
inline std::string rowText(const display::ScreenImage& image, int row) {
  std::string text;
  for (int column = 1; column <= display::kColumns; ++column) {
    text.push_back(static_cast<char>(image.at(row, column).character));
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Text written in one attribute: the characters from row, column on, where they stand at the end.
struct Run {
  int row;
  int column;
  std::string text;
};

// Overlays runs on an image, every character in attribute.
inline void overlay(display::ScreenImage& image, const std::vector<Run>& runs,
                    std::uint8_t attribute) {
  for (const Run& run : runs) {
    for (std::size_t i = 0; i < run.text.size(); ++i) {
      image.at(run.row, run.column + static_cast<int>(i)) =
          display::Cell{static_cast<std::uint8_t>(run.text[i]), attribute};
    }
  }
}

inline constexpr std::uint8_t kLetterAttribute = 0x07;

inline char letterOfRow(int row) {
  return static_cast<char>('A' + row - 1);
}

// Paints row r with the letter 'A' + r - 1 in every column, in light grey on black.
inline void paintLetterRows(screen::TextConsole& console) {
  console.setColour(7, 0);
  for (int row = 1; row <= display::kRows; ++row) {
    console.locate(row, 1);
    console.printText(std::string(display::kColumns, letterOfRow(row)));
  }
}

// The lettered screen after rows 1..24 have scrolled up `scrolls` times, each scroll leaving a
// row of blanks in fill at the bottom of the area; row 25 keeps its letter.
inline display::ScreenImage scrolledLetterRows(int scrolls, std::uint8_t fill) {
  display::ScreenImage image;
  for (int row = 1; row <= display::kRows; ++row) {
    const int source = row == display::kRows ? row : row + scrolls;
    const display::Cell cell =
        source <= 24 || row == display::kRows
            ? display::Cell{static_cast<std::uint8_t>(letterOfRow(source)), kLetterAttribute}
            : display::Cell{' ', fill};
    for (int column = 1; column <= display::kColumns; ++column)
      image.at(row, column) = cell;
  }
  return image;
}

// Cycles through the small letters: a recognisable text of any length.
inline std::string sampleText(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i)
    text.push_back(static_cast<char>('a' + i % 26));
  return text;
}

// The number of the run-time failure the call raises, or nothing when it returns.
template <typename Call>
std::optional<common::FailureNumber> failureOf(Call&& call) {
  try {
    call();
  } catch (const common::RunTimeFailure& failure) {
    return failure.number;
  }
  return std::nullopt;
}

}  // namespace tirmo::testing

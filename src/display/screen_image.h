// What the console holds and the terminal shows: 25 rows of 80 cells, each a code page 437 byte
// and a text-mode attribute byte, and the cursor.
#pragma once

#include <array>
#include <cstdint>

#include "display/attribute.h"

namespace tirmo::display {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = kDefaultAttribute;  // display/attribute.h
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct ScreenImage {
  std::array<Cell, kRows * kColumns> cells{};
  int cursorRow = 1;     // 1..25
  int cursorColumn = 1;  // 1..80
  bool cursorVisible = false;

  // Rows and columns are 1-based, as everywhere in the program.
  Cell& at(int row, int column) { return cells[index(row, column)]; }
  const Cell& at(int row, int column) const { return cells[index(row, column)]; }

  friend bool operator==(const ScreenImage&, const ScreenImage&) = default;

 private:
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }
};

}  // namespace tirmo::display

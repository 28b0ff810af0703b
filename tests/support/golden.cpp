/*
 * Writes an 80x25 screen as text, reads such text back, and tells how two screens differ. A golden
 * check either writes the formatted image to its file, or parses the kept file and compares it
 * with the image, an empty list of differences meaning a match. The formatter and the parser share
 * one layout and must change together. Rows and columns count from 1 in both the text and the
 * image.
 */
#include "support/golden.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "common/cp437.h"

namespace tirmo::testing {
namespace {

using display::kColumns;
using display::kRows;

std::string hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

std::string rowText(const display::ScreenImage& image, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    common::cp437::appendUtf8(text, common::cp437::toCodePoint(image.at(row, column).character));
  }
  return text;
}

// The decimal code stands beside the glyph because different codes can look alike, such as 32 and
// 255, both blank in code page 437.
std::string describeCell(const display::Cell& cell) {
  std::string text = "'";
  common::cp437::appendUtf8(text, common::cp437::toCodePoint(cell.character));
  return text + "' (" + std::to_string(cell.character) + ") attribute " + hex(cell.attribute);
}

}  // namespace

std::string formatScreen(const display::ScreenImage& image) {
  std::ostringstream out;
  out << "cursor " << image.cursorRow << ' ' << image.cursorColumn << ' '
      << (image.cursorVisible ? "shown" : "hidden") << '\n';
  // The zero keeps row numbers two characters wide; the parser knows a row by the blank and bar at
  // fixed places after them.
  for (int row = 1; row <= kRows; ++row) {
    out << (row < 10 ? "0" : "") << row << " |" << rowText(image, row) << "|\n";
  }
  for (int row = 1; row <= kRows; ++row) {
    out << "attr " << (row < 10 ? "0" : "") << row;
    // No attribute equals -1, so column 1 always opens a run.
    int last = -1;
    for (int column = 1; column <= kColumns; ++column) {
      const int attribute = image.at(row, column).attribute;
      if (attribute != last) out << ' ' << column << ':' << hex(static_cast<unsigned>(attribute));
      last = attribute;
    }
    out << '\n';
  }
  return out.str();
}

// Each line is known by its beginning, and lines of no known form are passed over. Characters and
// attributes are set separately, so their lines may come in either order; what no line mentions
// stays as a new ScreenImage has it.
display::ScreenImage parseScreen(std::string_view text) {
  display::ScreenImage image;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("cursor ", 0) == 0) {
      std::istringstream fields(line.substr(7));
      std::string visibility;
      fields >> image.cursorRow >> image.cursorColumn >> visibility;
      image.cursorVisible = visibility == "shown";
    } else if (line.rfind("attr ", 0) == 0) {
      std::istringstream fields(line.substr(5));
      int row = 0;
      fields >> row;
      std::string run;
      int column = 1;
      unsigned attribute = 0x07;
      // A run's end is known only from the next one's start, so each entry first fills the columns
      // before it with the previous attribute. With "1:19 79:10 80:19", the second entry fills 1
      // to 78 with 19, the third fills 79 with 10, and the loop after this one fills 80 with 19.
      while (fields >> run) {
        const auto colon = run.find(':');
        const int start = std::stoi(run.substr(0, colon));
        for (; column < start; ++column)
          image.at(row, column).attribute = static_cast<std::uint8_t>(attribute);
        attribute = static_cast<unsigned>(std::stoul(run.substr(colon + 1), nullptr, 16));
      }
      for (; column <= kColumns; ++column)
        image.at(row, column).attribute = static_cast<std::uint8_t>(attribute);
    } else if (line.size() > 4 && line[2] == ' ' && line[3] == '|') {
      const int row = std::stoi(line.substr(0, 2));
      // Converted before it is measured: a box-drawing character takes three bytes in UTF-8 but
      // one in code page 437, and the width is counted in the latter.
      std::string bytes = common::cp437::fromUtf8(std::string_view(line).substr(4));
      // Only the closing bar goes, so a bar in column 80 stays part of the screen.
      if (!bytes.empty() && bytes.back() == '|') bytes.pop_back();
      // The row must be checked before it is used to address the image below.
      if (row < 1 || row > kRows || bytes.size() != kColumns) {
        throw std::runtime_error("golden screen row " + std::to_string(row) + " is not 80 columns");
      }
      for (int column = 1; column <= kColumns; ++column) {
        image.at(row, column).character =
            static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(column - 1)]);
      }
    }
  }
  return image;
}

std::string describeDifferences(const display::ScreenImage& expected,
                                const display::ScreenImage& actual, bool compareCursor) {
  std::ostringstream out;
  int shown = 0;
  // Whole rows are gathered apart, so that they follow the list of cells.
  std::string rows;
  for (int row = 1; row <= kRows; ++row) {
    bool rowDiffers = false;
    for (int column = 1; column <= kColumns; ++column) {
      if (expected.at(row, column) == actual.at(row, column)) continue;
      rowDiffers = true;
      // Cells past the twentieth are counted but not listed: 25 differences give 20 lines and "...
      // 5 more cells differ".
      if (++shown <= 20) {
        out << "row " << row << " column " << column << ": expected "
            << describeCell(expected.at(row, column)) << ", got "
            << describeCell(actual.at(row, column)) << '\n';
      }
    }
    if (rowDiffers) {
      rows += "row " + std::to_string(row) + " expected |" + rowText(expected, row) + "|\n";
      rows += "row " + std::to_string(row) + "      got |" + rowText(actual, row) + "|\n";
    }
  }
  if (shown > 20) out << "... " << shown - 20 << " more cells differ\n";
  out << rows;
  if (compareCursor &&
      (expected.cursorRow != actual.cursorRow || expected.cursorColumn != actual.cursorColumn ||
       expected.cursorVisible != actual.cursorVisible)) {
    out << "cursor: expected " << expected.cursorRow << ',' << expected.cursorColumn
        << (expected.cursorVisible ? " shown" : " hidden") << ", got " << actual.cursorRow << ','
        << actual.cursorColumn << (actual.cursorVisible ? " shown" : " hidden") << '\n';
  }
  return out.str();
}

// Works on its own copy of the actual screen, so the caller's image is unchanged.
display::ScreenImage blanksAsExpected(const display::ScreenImage& expected,
                                      display::ScreenImage actual) {
  for (std::size_t i = 0; i < actual.cells.size(); ++i) {
    const display::Cell& wanted = expected.cells[i];
    display::Cell& cell = actual.cells[i];
    // 0x70 masks the background bits, leaving out the foreground and the blink bit. Blanks of 1F
    // and 17 differ by 08, so the expected attribute is taken; 1F and 2F differ by 30, so the cell
    // keeps its own and still counts as different.
    if (wanted.character == ' ' && cell.character == ' ' &&
        ((wanted.attribute ^ cell.attribute) & 0x70) == 0) {
      cell.attribute = wanted.attribute;
    }
  }
  return actual;
}

std::string goldenPath(std::string_view name) {
  return std::string(TIRMO_GOLDEN_DIR) + "/" + std::string(name) + ".screen";
}

// A missing file throws here, whereas matchesGolden reports it as a failed assertion together with
// the screen.
display::ScreenImage loadGolden(std::string_view name) {
  std::ifstream file(goldenPath(name), std::ios::binary);
  if (!file) throw std::runtime_error("no golden screen " + goldenPath(name));
  return parseScreen(std::string{std::istreambuf_iterator<char>(file), {}});
}

::testing::AssertionResult matchesGolden(const display::ScreenImage& image, std::string_view name) {
  const char* update = std::getenv("TIRMO_UPDATE_GOLDEN");
  // Only the exact value "1" writes the file; the check then succeeds without comparing anything.
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream(goldenPath(name), std::ios::binary) << formatScreen(image);
    return ::testing::AssertionSuccess() << "wrote " << goldenPath(name);
  }
  std::ifstream file(goldenPath(name), std::ios::binary);
  if (!file) {
    return ::testing::AssertionFailure() << "no golden screen " << goldenPath(name)
                                         << " (TIRMO_UPDATE_GOLDEN=1 writes it); the screen is:\n"
                                         << formatScreen(image);
  }
  const auto expected = parseScreen(std::string{std::istreambuf_iterator<char>(file), {}});
  // The cursor is compared too, by the default of the last parameter.
  const std::string differences = describeDifferences(expected, image);
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "screen differs from " << goldenPath(name) << ":\n"
                                       << differences;
}

}  // namespace tirmo::testing

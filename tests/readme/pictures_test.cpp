// The README's pictures of tirmo are its golden screens drawn as SVG, so they can never drift
// from what the program shows: each picture must be exactly what its golden screen draws now.
// TIRMO_UPDATE_GOLDEN=1 writes them anew, as it does the golden screens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "common/cp437.h"
#include "support/text_mode_colours.h"
#include "support/golden.h"

namespace tirmo::testing {
namespace {

// A VGA text cell is 9 by 16 pixels. At 15 pixels a monospaced font advances about 9 pixels a
// character, so a viewer that places a run's characters by the font rather than one by one
// still keeps them near their cells.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kFontSize = 15;

std::string colour(int number) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", kCgaColours[static_cast<std::size_t>(number)]);
  return text;
}

void appendEscaped(std::string& svg, std::uint8_t character) {
  switch (character) {
    case '&':
      svg += "&amp;";
      return;
    case '<':
      svg += "&lt;";
      return;
    case '>':
      svg += "&gt;";
      return;
    default:
      common::cp437::appendUtf8(svg, common::cp437::toCodePoint(character));
  }
}

// Backgrounds as one rectangle per run of a colour, characters as one text per run of non-blank
// cells in a colour, each character placed at its own cell so that no font can shift the grid.
// Blinking is drawn steady.
std::string drawScreen(const display::ScreenImage& image, std::string_view title) {
  constexpr int width = display::kColumns * kCellWidth;
  constexpr int height = display::kRows * kCellHeight;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                    "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                    std::to_string(width) + " " + std::to_string(height) +
                    "\" font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"" +
                    std::to_string(kFontSize) + "\">\n<title>" + std::string(title) + "</title>\n";
  for (int row = 1; row <= display::kRows; ++row) {
    const int top = (row - 1) * kCellHeight;
    for (int column = 1; column <= display::kColumns;) {
      const int background = (image.at(row, column).attribute >> 4) & 0x07;
      int end = column;
      while (end <= display::kColumns && ((image.at(row, end).attribute >> 4) & 0x07) == background)
        ++end;
      svg += "<rect x=\"" + std::to_string((column - 1) * kCellWidth) + "\" y=\"" +
             std::to_string(top) + "\" width=\"" + std::to_string((end - column) * kCellWidth) +
             "\" height=\"" + std::to_string(kCellHeight) + "\" fill=\"" + colour(background) +
             "\"/>\n";
      column = end;
    }
    for (int column = 1; column <= display::kColumns;) {
      const display::Cell& first = image.at(row, column);
      if (first.character == ' ' || first.character == 0) {
        ++column;
        continue;
      }
      const int foreground = first.attribute & 0x0F;
      std::string positions;
      std::string characters;
      for (; column <= display::kColumns; ++column) {
        const display::Cell& cell = image.at(row, column);
        if (cell.character == ' ' || cell.character == 0 || (cell.attribute & 0x0F) != foreground) {
          break;
        }
        positions += (positions.empty() ? "" : " ") + std::to_string((column - 1) * kCellWidth);
        appendEscaped(characters, cell.character);
      }
      svg += "<text x=\"" + positions + "\" y=\"" + std::to_string(top + kCellHeight - 4) +
             "\" fill=\"" + colour(foreground) + "\">" + characters + "</text>\n";
    }
  }
  if (image.cursorVisible) {
    svg += "<rect x=\"" + std::to_string((image.cursorColumn - 1) * kCellWidth) + "\" y=\"" +
           std::to_string(image.cursorRow * kCellHeight - 3) + "\" width=\"" +
           std::to_string(kCellWidth) + "\" height=\"2\" fill=\"" +
           colour(image.at(image.cursorRow, image.cursorColumn).attribute & 0x0F) + "\"/>\n";
  }
  return svg + "</svg>\n";
}

struct Picture {
  const char* golden;
  const char* title;
};

class ReadmePicture : public ::testing::TestWithParam<Picture> {};

TEST_P(ReadmePicture, IsWhatItsGoldenScreenDraws) {
  const Picture& picture = GetParam();
  const std::string svg = drawScreen(loadGolden(picture.golden), picture.title);
  const std::string path = std::string(TIRMO_SCREENS_DIR) + "/" + picture.golden + ".svg";
  const char* update = std::getenv("TIRMO_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << svg;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  const std::string kept{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(kept == svg) << path << " is not what tests/golden/" << picture.golden
                           << ".screen draws; TIRMO_UPDATE_GOLDEN=1 writes it anew";
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmePicture,
                         ::testing::Values(Picture{"first_screen", "tirmo: the first question"},
                                           Picture{"long_distance_result",
                                                   "tirmo: a long-distance result"}),
                         [](const auto& test) { return std::string(test.param.golden); });

}  // namespace
}  // namespace tirmo::testing

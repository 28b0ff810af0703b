#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "terminal/sequences.h"

namespace tirmo::terminal {

Renderer::Renderer(TerminalTraits traits) : traits_(traits), planner_(traits) {}

void Renderer::invalidate() {
  shownValid_ = false;
  state_.rendition = kUnknownRendition;
  state_.cursor = {};
  cursorShown_ = -1;
}

std::string Renderer::frame(const display::ScreenImage& image) {
  std::string out;
  // Hidden before the cells are written, so that it is not seen jumping from run to run.
  if (!image.cursorVisible && cursorShown_ != 0) {
    out += kHideCursor;
    cursorShown_ = 0;
  }
  if (!shownValid_ && traits_.backgroundErase) clear(out, image);
  for (int row = 1; row <= display::kRows; ++row) {
    planner_.plan(out, state_, row, rowOf(image, row),
                  shownValid_ ? std::optional<Row>(rowOf(shown_, row)) : std::nullopt);
  }
  shown_.cells = image.cells;
  shownValid_ = true;
  // Whatever is written after the frame expects the ordinary character set.
  if (state_.lineDrawing) {
    out += kAsciiSet;
    state_.lineDrawing = false;
  }
  if (image.cursorVisible) {
    RowPlanner::moveCursor(out, state_, {image.cursorRow, image.cursorColumn});
    if (cursorShown_ != 1) out += kShowCursor;
    cursorShown_ = 1;
  }
  return out;
}

// Erases the whole screen in the background most of the picture's blanks have, so that only the
// rest needs writing. A terminal that erases in its default colours gets every cell written
// instead.
void Renderer::clear(std::string& out, const display::ScreenImage& image) {
  std::array<int, 8> blanks{};
  for (const auto& cell : image.cells) {
    if (planner_.isBlank(cell.character)) {
      ++blanks[static_cast<std::size_t>(background(cell.attribute) >> 4)];
    }
  }
  const int wanted =
      static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin()) << 4;
  const auto first = std::find_if(image.cells.begin(), image.cells.end(), [&](const auto& cell) {
    return planner_.isBlank(cell.character) && background(cell.attribute) == wanted;
  });
  const std::uint8_t attribute =
      first != image.cells.end() ? first->attribute : image.cells[0].attribute;
  planner_.setRendition(out, state_, attribute);
  out += kEraseDisplay;
  shown_.cells.fill({' ', attribute});
  shownValid_ = true;
}

}  // namespace tirmo::terminal

#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "terminal/sequences.h"

namespace tirmo::terminal {

Renderer::Renderer(TerminalTraits traits) : traits_(traits), planner_(traits) {}

void Renderer::invalidate() {
  known_ = Known{};
  planned_ = known_;
}

void Renderer::written() {
  known_ = planned_;
}

std::string Renderer::frame(const display::ScreenImage& image) {
  std::string out;
  Known next = known_;
  // Another program, or a frame cut short, may have left the line drawing set chosen.
  if (!next.shownValid) {
    out += kAsciiSet;
    next.state.lineDrawing = false;
  }
  // Hidden before the cells are written, so that it is not seen jumping from run to run.
  if (!image.cursorVisible && next.cursorShown != 0) {
    out += kHideCursor;
    next.cursorShown = 0;
  }
  if (!next.shownValid && traits_.backgroundErase) clear(out, next, image);
  for (int row = 1; row <= display::kRows; ++row) {
    planner_.plan(out, next.state, row, rowOf(image, row),
                  next.shownValid ? std::optional<Row>(rowOf(next.shown, row)) : std::nullopt);
  }
  next.shown.cells = image.cells;
  next.shownValid = true;
  // Whatever is written after the frame expects the ordinary character set.
  if (next.state.lineDrawing) {
    out += kAsciiSet;
    next.state.lineDrawing = false;
  }
  if (image.cursorVisible) {
    RowPlanner::moveCursor(out, next.state, {image.cursorRow, image.cursorColumn});
    if (next.cursorShown != 1) out += kShowCursor;
    next.cursorShown = 1;
  }
  planned_ = std::move(next);
  return out;
}

// Erases the whole screen in the background most of the picture's blanks have, so that only the
// rest needs writing. A terminal that erases in its default colours gets every cell written
// instead.
void Renderer::clear(std::string& out, Known& known, const display::ScreenImage& image) const {
  std::array<int, 8> blanks{};
  for (const auto& cell : image.cells) {
    if (planner_.isBlank(cell.character)) {
      ++blanks[static_cast<std::size_t>(display::backgroundOf(cell.attribute))];
    }
  }
  const int wanted =
      static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
  const auto first = std::find_if(image.cells.begin(), image.cells.end(), [&](const auto& cell) {
    return planner_.isBlank(cell.character) && display::backgroundOf(cell.attribute) == wanted;
  });
  const std::uint8_t attribute =
      first != image.cells.end() ? first->attribute : image.cells[0].attribute;
  planner_.setRendition(out, known.state, attribute);
  out += kEraseDisplay;
  known.shown.cells.fill({' ', attribute});
  known.shownValid = true;
}

}  // namespace tirmo::terminal

#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "terminal/sequences.h"

namespace tirmo::terminal {

// Rows are compared as bytes: a cell has no padding, and its bytes are its value.
static_assert(std::has_unique_object_representations_v<display::Cell>);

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
    const Row wanted = rowOf(image, row);
    // A row the same to the byte as the one shown needs nothing, which the planner would find
    // only after looking at each cell's looks. A key's frame is mostly such rows: the planner's
    // share of a key falls from 9 µs to 4, the program's whole CPU time for it from 54 µs to 48
    // (perf, 1000 keys at the count prompt).
    if (next.shownValid &&
        std::memcmp(wanted.data(), rowOf(next.shown, row).data(), wanted.size_bytes()) == 0) {
      continue;
    }
    planner_.plan(out, next.state, row, wanted,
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

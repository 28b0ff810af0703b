#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <type_traits>

#include "terminal/cell_words.h"
#include "terminal/sequences.h"

namespace tirmo::terminal {

// Rows are compared as bytes: a cell has no padding, and its bytes are its value.
static_assert(std::has_unique_object_representations_v<display::Cell>);

namespace {

constexpr std::size_t kRowCells = display::kColumns;
constexpr std::size_t kWholeFrameBytes = 4096;

std::size_t firstCellOf(int row) {
  return static_cast<std::size_t>(row - 1) * kRowCells;
}

bool sameCells(Row one, Row other) {
  return std::memcmp(one.data(), other.data(), one.size_bytes()) == 0;
}

}  // namespace

Renderer::Renderer(TerminalTraits traits) : traits_(traits), planner_(traits) {}

void Renderer::invalidate() {
  known_ = Known{};
  planned_ = known_;
  changedRows_ = 0;
}

void Renderer::written(const display::ScreenImage& image) {
  // The first frame written changed every row, since no cell was known before it.
  if (!shown_) {
    if (changedRows_ != 0) shown_.emplace(image.cells);
  } else {
    for (int row = 1; row <= display::kRows; ++row) {
      if ((changedRows_ >> (row - 1) & 1U) != 0) {
        std::memcpy(&(*shown_)[firstCellOf(row)], &image.cells[firstCellOf(row)],
                    kRowCells * sizeof(display::Cell));
      }
    }
  }
  changedRows_ = 0;
  known_ = planned_;
}

// The frame notes the rows it changes, and written() copies those alone from the image: a key's
// frame copied the whole screen three times (the known cells into the next, the image into them,
// the next into the planned), now one row; the renderer holds one screen instead of two, and its
// frame's stack 4 KB less. With the presenter's copy after the write: a key 15.1 k -> 13.4 k
// instructions (callgrind, + at the count question).
std::string Renderer::frame(const display::ScreenImage& image) {
  std::string out;
  Known next = known_;
  if (!next.shownValid) {
    // A whole screen is 2.1 KB in 256 colours and 2.4 KB in 24-bit (the calculation screen): room
    // for it at once instead of the string's five reallocations as it grows (with the presenter
    // taking the string whole: start 715 k -> 711 k instructions, callgrind; 2 page faults fewer).
    out.reserve(kWholeFrameBytes);
    // Another program, or a frame cut short, may have left the line drawing set chosen.
    out += kAsciiSet;
    next.state.lineDrawing = false;
  }
  // Hidden before the cells are written, so that it is not seen jumping from run to run.
  if (!image.cursorVisible && next.cursorShown != 0) {
    out += kHideCursor;
    next.cursorShown = 0;
  }
  // Without the cells known, every row is written and kept; after a clear, over its blanks.
  std::optional<Row> under;
  std::array<display::Cell, kRowCells> blanks;
  if (!next.shownValid && traits_.backgroundErase) {
    blanks.fill(clear(out, next.state, image));
    under = Row(blanks);
  }
  changedRows_ = 0;
  // Whether a row from here down is known to differ from the one shown.
  bool laterRowDiffers = false;
  // The inner rows of the first screen's frame, fifteen alike, are searched once: the start
  // 532 k -> 490 k instructions (callgrind).
  RowSteps remembered;
  for (int row = 1; row <= display::kRows; ++row) {
    const Row wanted = rowOf(image, row);
    const std::optional<Row> shown =
        next.shownValid ? Row(&(*shown_)[firstCellOf(row)], kRowCells) : under;
    // A row the same to the byte as the one shown needs nothing, which the planner would find
    // only after looking at each cell's looks. A key's frame is mostly such rows: the planner's
    // share of a key falls from 9 µs to 4, the program's whole CPU time for it from 54 µs to 48
    // (perf, 1000 keys at the count prompt). The rows left are compared in one piece first, and
    // one by one only when they differ: a key's frame compares in 3 to 8 calls instead of 25,
    // and its comparing and looping 1.8 k instructions -> 1.2 k (callgrind).
    if (next.shownValid) {
      if (!laterRowDiffers) {
        const std::size_t from = firstCellOf(row);
        if (std::memcmp(&image.cells[from], &(*shown_)[from],
                        (image.cells.size() - from) * sizeof(display::Cell)) == 0) {
          break;
        }
        laterRowDiffers = true;
      }
      if (sameCells(wanted, *shown)) continue;
      laterRowDiffers = false;
      planner_.plan(out, next.state, row, wanted, shown, &remembered);
    } else if (!shown || !sameCells(wanted, *shown)) {
      planner_.plan(out, next.state, row, wanted, shown, &remembered);
    }
    changedRows_ |= 1U << (row - 1);
  }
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
  planned_ = next;
  return out;
}

// Erases the whole screen in the background most of the picture's blanks have, so that only the
// rest needs writing; returns the blank it leaves in every cell. A terminal that erases in its
// default colours gets every cell written instead.
display::Cell Renderer::clear(std::string& out, TerminalState& state,
                              const display::ScreenImage& image) const {
  // Four spaces on one background, most of a screen's blanks, are counted at once: the clear
  // 18.5 k -> 13.9 k instructions (callgrind).
  std::array<int, 8> blanks{};
  for (std::size_t first = 0; first < image.cells.size(); first += kCellsAWord) {
    const std::uint8_t attribute = image.cells[first].attribute;
    if (fourSpacesOn(fourCellsFrom(image.cells[first]), fourOnBackgroundOf(attribute))) {
      blanks[static_cast<std::size_t>(display::backgroundOf(attribute))] += kCellsAWord;
      continue;
    }
    for (std::size_t at = first; at < first + kCellsAWord; ++at) {
      const display::Cell& cell = image.cells[at];
      if (planner_.isBlank(cell.character)) {
        ++blanks[static_cast<std::size_t>(display::backgroundOf(cell.attribute))];
      }
    }
  }
  const int wanted =
      static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
  const auto first = std::find_if(image.cells.begin(), image.cells.end(), [&](const auto& cell) {
    return planner_.isBlank(cell.character) && display::backgroundOf(cell.attribute) == wanted;
  });
  const std::uint8_t attribute =
      first != image.cells.end() ? first->attribute : image.cells[0].attribute;
  planner_.setRendition(out, state, attribute);
  out += kEraseDisplay;
  return {' ', attribute};
}

}  // namespace tirmo::terminal

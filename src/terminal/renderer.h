// Turns the console's 80x25 grid into the bytes that make a terminal show it: the grid at the
// terminal's top left, code page 437 as Unicode or, without UTF-8, as line drawing and ASCII, the
// text-mode colours in the depth the terminal has. Between frames it keeps what the terminal
// shows, its rendition and where its cursor stands, so that each frame carries only what changed,
// in as few bytes as the row planner finds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "display/screen_image.h"
#include "terminal/row_planner.h"
#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

class Renderer {
 public:
  explicit Renderer(TerminalTraits traits);

  // The bytes that bring the terminal from what it shows to image, row by row as the planner has
  // them (row_planner.h). A visible cursor ends at the image's cursor; a hidden one stays where
  // the writing left it. Nothing changed gives nothing. The terminal is taken to show image only
  // once the bytes are written(); until then the next frame starts from what it showed before.
  std::string frame(const display::ScreenImage& image);
  // Every byte of the last frame reached the terminal; image is the one it was made from, as it was
  // then. Only the rows it changed are taken from it.
  void written(const display::ScreenImage& image);

  // What the terminal shows, its rendition, its cursor and its character set are not known (the
  // first frame, a display reset, a resize, a stop from outside, a frame not written whole): the
  // next frame chooses the ordinary character set, clears the screen in the picture's background
  // colour and paints the rest, or paints every cell where erasing would not take that colour.
  void invalidate();

 private:
  using Cells = decltype(display::ScreenImage::cells);

  // What the terminal is known to have besides its cells: whether they are known (shown_), its
  // state, whether the cursor is shown (-1: not known).
  struct Known {
    bool shownValid = false;
    TerminalState state;
    int cursorShown = -1;
  };

  display::Cell clear(std::string& out, TerminalState& state,
                      const display::ScreenImage& image) const;

  TerminalTraits traits_;
  RowPlanner planner_;
  Known known_;
  Known planned_;  // what the last frame leaves, once written
  // The cells the terminal shows (blanks as the image had them) where known_.shownValid: a key's
  // frame compares the rows with them and then copies the row or two it changed, not the whole
  // screen. Empty until the first frame is written, so that none of it is set up before (8 k
  // instructions of the start, callgrind).
  std::optional<Cells> shown_;
  std::uint32_t changedRows_ = 0;  // the rows the last frame changed: bit r - 1 for row r
};

}  // namespace tirmo::terminal

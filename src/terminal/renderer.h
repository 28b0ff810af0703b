// Turns the console's 80x25 grid into the bytes that make a terminal show it: the grid at the
// terminal's top left, code page 437 as Unicode or, without UTF-8, as line drawing and ASCII, the
// text-mode colours in the depth the terminal has. It remembers what it last sent so that each
// frame carries only what changed.
#pragma once

#include <string>

#include "display/screen_image.h"
#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

class Renderer {
 public:
  explicit Renderer(TerminalTraits traits) : traits_(traits) {}

  // The bytes that bring the terminal from what it shows to image: each run of changed cells
  // after a cursor move (CUP) to its start, colours (SGR) only where they change, then the cursor
  // at the image's cursor and shown or hidden as the image says. Nothing changed gives nothing.
  // The first frame, and the first after invalidate(), writes every cell. It never writes a
  // newline; with autowrap off, as the driver sets it, the bottom right cell scrolls nothing.
  std::string frame(const display::ScreenImage& image);

  // The terminal's contents are unknown (resize, display reset): the next frame repaints all.
  void invalidate() { shownValid_ = false; }

 private:
  TerminalTraits traits_;
  display::ScreenImage shown_;
  bool shownValid_ = false;
};

}  // namespace tirmo::terminal

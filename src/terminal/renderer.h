// Turns the console's 80x25 grid into the bytes that make a terminal show it: the grid at the
// terminal's top left, code page 437 as Unicode or, without UTF-8, as line drawing and ASCII, the
// text-mode colours in the depth the terminal has. Between frames it keeps what the terminal
// shows, its rendition and where its cursor stands, so that each frame carries only what changed,
// in as few bytes as it finds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "display/screen_image.h"
#include "terminal/colours.h"
#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

class Renderer {
 public:
  explicit Renderer(TerminalTraits traits);

  // The bytes that bring the terminal from what it shows to image. Row by row, the changed cells
  // are reached by the shortest cursor moves, colours (SGR) change only where they must, and a
  // run of blanks is erased (ECH, EL, in its background colour) where that is shorter than writing
  // it and the terminal erases in the colours in force; a blank's foreground is never seen, so it
  // is not kept. A visible cursor ends at the
  // image's cursor; a hidden one stays where the writing left it. Nothing changed gives nothing.
  // Nothing is written after a row's last column, so nothing scrolls, with autowrap on or off.
  std::string frame(const display::ScreenImage& image);

  // What the terminal shows, its rendition and its cursor are not known (the first frame, a
  // display reset, a resize, a stop from outside): the next frame clears the screen in the
  // picture's background colour and paints the rest, or paints every cell where erasing would
  // not take that colour.
  void invalidate();

 private:
  struct Position {
    int row = 0;  // 1-based; 0 where it is not known
    int column = 0;
    friend bool operator==(const Position&, const Position&) = default;
  };

  void clear(std::string& out, const display::ScreenImage& image);
  void paintRow(std::string& out, const display::ScreenImage& image, int row);
  void setRendition(std::string& out, std::uint8_t attribute);
  void writeCell(std::string& out, const display::Cell& cell);
  void moveCursor(std::string& out, Position to);
  static std::string cursorMove(Position from, Position to);
  // Shown the same: the same character in the same attribute, or two blanks on one background.
  bool looksSame(const display::Cell& a, const display::Cell& b) const;

  TerminalTraits traits_;
  Renditions renditions_;
  std::array<bool, 256> blank_{};                // the code shows as a space
  std::array<std::uint8_t, 256> glyphLength_{};  // the bytes that show the code
  // What the terminal is known to have: its cells (blanks as the image had them), rendition,
  // cursor, whether the cursor is shown (-1: not known) and the character set in use.
  display::ScreenImage shown_;
  bool shownValid_ = false;
  int rendition_ = kUnknownRendition;
  Position cursor_;
  int cursorShown_ = -1;
  bool lineDrawing_ = false;
};

}  // namespace tirmo::terminal

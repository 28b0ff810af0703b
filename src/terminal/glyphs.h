// How a code page 437 character is shown on a terminal that does not take UTF-8: one plain ASCII
// character, from the ordinary set or from the DEC special graphics (line drawing) set, so that
// every character still takes exactly one cell.
#pragma once

#include <cstdint>

namespace tirmo::terminal {

struct NarrowGlyph {
  char character;
  bool lineDrawing;  // shown from the line drawing set (designated by ESC ( 0)
};

NarrowGlyph narrowGlyph(std::uint8_t code);

}  // namespace tirmo::terminal

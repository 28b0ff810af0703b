// How a code page 437 character is shown on a terminal that does not take UTF-8: the terminal's
// own byte for it where its 8-bit set has the character (ä and ö in ISO 8859-15), else one plain
// ASCII character, from the ordinary set or from the DEC special graphics (line drawing) set, so
// that every character still takes exactly one cell. The program's messages outside the picture
// take their letters from the same chart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

struct NarrowGlyph {
  char character;
  bool lineDrawing;  // shown from the line drawing set (kLineDrawingSet chooses it)
};

NarrowGlyph narrowGlyph(std::uint8_t code, EightBitSet set);

// A text of the program's own (UTF-8) as the terminal can show it: unchanged on a UTF-8 terminal,
// else with the Finnish letters as the terminal's 8-bit set has them or as their base letters,
// which is all the rest of the text needs.
std::string forTerminal(std::string_view utf8, const TerminalTraits& traits);

}  // namespace tirmo::terminal

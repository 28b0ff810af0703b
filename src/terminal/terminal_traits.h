// What the terminal can show, as the locale's character set and the environment tell: whether it
// takes UTF-8, how many colours, and whether erasing fills with the colours in force. The
// renderer shapes every byte it writes by these.
#pragma once

#include <string_view>

namespace tirmo::terminal {

enum class ColourDepth { Basic, Palette256, TrueColour };

struct TerminalTraits {
  bool utf8 = true;
  ColourDepth colours = ColourDepth::Basic;
  // Erased cells take the background in force (background colour erase), as in nearly every
  // terminal; GNU screen erases in its default colours unless told otherwise.
  bool backgroundErase = true;
};

// False for a TERM that is unset, empty or "dumb": such a terminal cannot move its cursor or show
// colours, and the picture cannot be drawn on it.
bool drawsPictures(const char* term);

// From the locale's character set (its codeset, as the platform finds it) and the environment's
// values, nullptr when unset. UTF-8 when the codeset is UTF-8, however spelt (locale_codeset.h).
// COLORTERM truecolor or 24bit gives TrueColour; otherwise a TERM containing "256color" gives
// Palette256; otherwise Basic. A TERM that begins with "screen" is taken to erase in default
// colours: GNU screen sets it, and tmux, which could take either, offers its own tmux names.
TerminalTraits detectTraits(std::string_view codeset, const char* colorterm, const char* term);

}  // namespace tirmo::terminal

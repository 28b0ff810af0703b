// What the terminal can show, as the locale's character set and the environment tell: whether it
// takes UTF-8 or else which 8-bit letters, how many colours, and whether erasing fills with the
// colours in force. The
// renderer shapes every byte it writes by these.
#pragma once

#include <string_view>

namespace tirmo::terminal {

enum class ColourDepth { Basic, Palette256, TrueColour };

// The 8-bit character set of a terminal without UTF-8, where it has letters beyond ASCII that code
// page 437 shares: ISO 8859-1 and ISO 8859-15 (Latin-9), whose ä and ö a Finnish user's shell and
// manual pages show.
enum class EightBitSet { None, Latin1, Latin9 };

struct TerminalTraits {
  bool utf8 = true;
  ColourDepth colours = ColourDepth::Basic;
  // Erased cells take the background in force (background colour erase), as in nearly every
  // terminal; GNU screen erases in its default colours unless told otherwise.
  bool backgroundErase = true;
  EightBitSet eightBitSet = EightBitSet::None;  // where utf8 is false
};

// False for a TERM that is unset, empty or "dumb": such a terminal cannot move its cursor or show
// colours, and the picture cannot be drawn on it.
bool drawsPictures(const char* term);

// From the locale's character set (its codeset, as the platform finds it) and the environment's
// values, nullptr when unset. UTF-8 when the codeset is UTF-8, however spelt (locale_codeset.h);
// else the codeset's 8-bit letters, if it is one whose letters the terminal shows.
// COLORTERM truecolor or 24bit gives TrueColour; otherwise a TERM containing "256color" gives
// Palette256; otherwise Basic. A TERM that begins with "screen" is taken to erase in default
// colours: GNU screen sets it, and tmux, which could take either, offers its own tmux names.
TerminalTraits detectTraits(std::string_view codeset, const char* colorterm, const char* term);

}  // namespace tirmo::terminal

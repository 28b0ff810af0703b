// What the terminal can show, as its environment tells: whether it takes UTF-8, how many colours,
// and whether erasing fills with the colours in force. The renderer shapes every byte it writes
// by these.
#pragma once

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

// From the environment's values, nullptr when unset. The locale comes from the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty, as the C library would pick it; it is UTF-8 when
// its codeset is (UTF-8, utf8, in any case), and nothing set means the C locale, which is not.
// COLORTERM truecolor or 24bit gives TrueColour; otherwise a TERM containing "256color" gives
// Palette256; otherwise Basic. A TERM that begins with "screen" is taken to erase in default
// colours: GNU screen sets it, and tmux, which could take either, offers its own tmux names.
TerminalTraits detectTraits(const char* lcAll, const char* lcCtype, const char* lang,
                            const char* colorterm, const char* term);

}  // namespace tirmo::terminal

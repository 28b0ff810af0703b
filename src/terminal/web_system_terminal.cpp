// system_terminal.h in a web page: the page's terminal emulator takes UTF-8 and direct colour, and
// is always there; the program's messages go to the page as text.
#include <cstdio>

#include "terminal/system_terminal.h"

namespace tirmo::terminal {

TerminalTraits systemTraits() {
  // The direct colours are the DOS palette's own, whatever the page's theme.
  return {.utf8 = true, .colours = ColourDepth::TrueColour, .backgroundErase = true};
}

std::optional<std::string> pictureRefusal() {
  return std::nullopt;
}

void writeText(std::FILE* stream, std::string_view utf8, const TerminalTraits&) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

bool standardStreamsAreTerminal() {
  return true;
}

}  // namespace tirmo::terminal

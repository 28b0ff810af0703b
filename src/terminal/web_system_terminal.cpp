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

const common::TextCharset& streamCharset(const TerminalTraits&) {
  return common::utf8Charset();
}

std::string inStreamCharset(std::string_view utf8, const TerminalTraits&) {
  return std::string(utf8);
}

void writeInStreamCharset(std::FILE* stream, std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

void writeText(std::FILE* stream, std::string_view utf8, const TerminalTraits&) {
  writeInStreamCharset(stream, utf8);
}

bool standardStreamsAreTerminal() {
  return true;
}

}  // namespace tirmo::terminal

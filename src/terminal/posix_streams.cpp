// system_terminal.h on POSIX: the terminal described by the environment's variables, and the
// program's messages written as the locale allows.
#include <cstdlib>

#include "messages/refusals.h"
#include "terminal/glyphs.h"
#include "terminal/system_terminal.h"

namespace tirmo::terminal {

TerminalTraits systemTraits() {
  // A variable that is not set goes on as a null pointer, distinct from one set to nothing.
  return detectTraits(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"),
                      std::getenv("COLORTERM"), std::getenv("TERM"));
}

std::optional<std::string> pictureRefusal() {
  const char* term = std::getenv("TERM");
  if (drawsPictures(term)) return std::nullopt;
  return messages::terminalWithoutPictures(term);
}

void writeText(std::FILE* stream, std::string_view utf8, const TerminalTraits& traits) {
  // The converted copy lives until fputs returns. No newline is added, so the text must bring its
  // own.
  std::fputs(forTerminal(utf8, traits).c_str(), stream);
}

}  // namespace tirmo::terminal

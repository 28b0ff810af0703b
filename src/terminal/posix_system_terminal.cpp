// system_terminal.h on POSIX: whether the standard streams are a terminal, the terminal described
// by the environment's variables, and the program's messages written as the locale allows.
#include <unistd.h>

#include <cstdlib>

#include "messages/refusals.h"
#include "terminal/glyphs.h"
#include "terminal/posix_locale.h"
#include "terminal/system_terminal.h"

namespace tirmo::terminal {

bool standardStreamsAreTerminal() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

TerminalTraits systemTraits() {
  return detectTraits(localeCodeset(), std::getenv("COLORTERM"), std::getenv("TERM"));
}

std::optional<std::string> pictureRefusal() {
  const char* term = std::getenv("TERM");
  if (drawsPictures(term)) return std::nullopt;
  return messages::terminalWithoutPictures(term);
}

// In a locale of 8-bit letters the text is in those letters; in ASCII, the Finnish letters lose
// their accents (forTerminal).
void writeText(std::FILE* stream, std::string_view utf8, const TerminalTraits& traits) {
  if (!traits.utf8) {
    if (const std::optional<std::string> text = inLocaleCharacters(utf8)) {
      std::fputs(text->c_str(), stream);
      return;
    }
  }
  std::fputs(forTerminal(utf8, traits).c_str(), stream);
}

}  // namespace tirmo::terminal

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

// The locale's character set is looked at once, when the first text that is not the program's
// own is written.
const common::TextCharset& streamCharset(const TerminalTraits& traits) {
  static const std::unique_ptr<const common::TextCharset> locale =
      traits.utf8 ? nullptr : localeCharset();
  if (locale) return *locale;
  return traits.utf8 ? common::utf8Charset() : common::asciiCharset();
}

void writeInStreamCharset(std::FILE* stream, std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

// In a locale of 8-bit letters the text is in those letters; in ASCII, the Finnish letters lose
// their accents (forTerminal).
std::string inStreamCharset(std::string_view utf8, const TerminalTraits& traits) {
  if (!traits.utf8) {
    if (std::optional<std::string> text = inLocaleCharacters(utf8)) return std::move(*text);
  }
  return forTerminal(utf8, traits);
}

void writeText(std::FILE* stream, std::string_view utf8, const TerminalTraits& traits) {
  writeInStreamCharset(stream, inStreamCharset(utf8, traits));
}

}  // namespace tirmo::terminal

/*
 * Returns each refusal as bare text, without the program's name or a line end.
 */
#include "messages/refusals.h"

#include "messages/messages.h"

namespace tirmo::messages {

std::string terminalWithoutPictures(const char* term) {
  if (term == nullptr || *term == '\0') {
    return translated("the terminal cannot move its cursor or show colours (TERM is not set)");
  }
  // Translated before the value goes in, since the catalogue is searched for the pattern with {1}
  // still in it.
  return formatted(
      translated("the terminal cannot move its cursor or show colours (TERM is \"{1}\")"), {term});
}

std::string consoleWithoutEscapeSequences() {
  return translated(
      "the console does not take escape sequences (Windows 10 1809 or later is needed, or "
      "Windows Terminal)");
}

}  // namespace tirmo::messages

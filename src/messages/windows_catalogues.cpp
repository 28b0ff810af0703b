// The messages on Windows, where the program has no catalogues: every message is its English
// text, whatever the user's language.
#include "messages/messages.h"

namespace tirmo::messages {

void useUserLanguage(const std::optional<std::string>&) {}

const char* translated(const char* message) {
  return message;
}

}  // namespace tirmo::messages

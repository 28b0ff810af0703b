// The messages on Windows, where the program has no catalogues: every message is its English
// text, whatever the user's language.
#include "messages/messages.h"

namespace tirmo::messages {

const char* translated(const char* message) {
  return message;
}

const char* translatedCount(const char* one, const char* many, unsigned long count) {
  return count == 1 ? one : many;
}

}  // namespace tirmo::messages

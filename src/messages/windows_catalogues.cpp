// The messages' translations on Windows, which has no gettext: the Finnish catalogue built into
// the program, chosen by LANGUAGE as on a GNU system and otherwise by the user's display language.
#include <windows.h>

#include <cstdlib>

#include "messages/built_in_catalogue.h"
#include "messages/catalogue_names.h"
#include "messages/messages.h"
#include "messages/mo_catalogue.h"

namespace tirmo::messages {
namespace {

// LANGUAGE, where it is set, as gettext reads it: its languages in turn until one has a
// catalogue (Finnish, the only one there is) or is C; else Windows' display language for the
// user (GetUserDefaultUILanguage), what the user chose the system to speak.
bool finnishChosen() {
  const char* language = std::getenv("LANGUAGE");
  if (language == nullptr || *language == '\0') {
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_FINNISH;
  }
  for (const std::string& one : languagesToTry("", language)) {
    if (languageVariants(one).back() == "fi") return true;
  }
  return false;
}

// Chosen when the first message is wanted, as on POSIX.
const MoCatalogue* catalogue() {
  static const MoCatalogue finnish(finnishChosen() ? builtInFinnishCatalogue()
                                                   : std::span<const unsigned char>());
  return &finnish;
}

}  // namespace

const char* translated(const char* message) {
  const char* found = catalogue()->translation(message);
  return found != nullptr ? found : message;
}

// Finnish, as English, has a form for one and a form for every other count
// (cmake/CatalogueTable.cmake holds the catalogue to that).
const char* translatedCount(const char* one, const char* many, std::size_t count) {
  const char* found = catalogue()->translation(one, count == 1 ? 0 : 1);
  if (found != nullptr) return found;
  return count == 1 ? one : many;
}

}  // namespace tirmo::messages

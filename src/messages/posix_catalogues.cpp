// The messages' translations on a POSIX system: the C library's gettext and its catalogues.
#include <libintl.h>

#include <clocale>

#include "messages/messages.h"

namespace tirmo::messages {

void useUserLanguage(const std::optional<std::string>& programDirectory) {
  std::setlocale(LC_MESSAGES, "");
  const std::string catalogues = programDirectory
                                     ? *programDirectory + "/" TIRMO_CATALOGUES_FROM_PROGRAM
                                     : std::string(TIRMO_CATALOGUES);
  ::bindtextdomain(TIRMO_DOMAIN, catalogues.c_str());
  ::bind_textdomain_codeset(TIRMO_DOMAIN, "UTF-8");
}

const char* translated(const char* message) {
  return ::dgettext(TIRMO_DOMAIN, message);
}

const char* translatedCount(const char* one, const char* many, unsigned long count) {
  return ::dngettext(TIRMO_DOMAIN, one, many, count);
}

}  // namespace tirmo::messages

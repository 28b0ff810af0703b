/*
 * Looks messages up through gettext in one domain, whose directory useUserLanguage must bind
 * before the first lookup, and fills in their values.
 */
#include "messages/messages.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>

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

std::string formatted(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  // The measuring pass uses up arguments, so the writing pass needs its own copy.
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  // A negative length, vsnprintf's failure, gives an empty text.
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // For "system error %d" and 24, length is 15 and the limit 16: the closing null falls on the
  // string's own.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

}  // namespace tirmo::messages

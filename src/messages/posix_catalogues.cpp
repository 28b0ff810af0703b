// The messages' translations on a POSIX system: the C library's gettext and its catalogues, taken
// only from a place that no other user can write to.
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "files/input_file.h"
#include "files/trusted_place.h"
#include "messages/catalogue_names.h"
#include "messages/messages.h"

namespace tirmo::messages {
namespace {

// The catalogues beside the program (bin/../share/locale, as installed and as built), so that a
// tree can be moved; the installed place where the program cannot tell where it is.
std::string cataloguesDirectory() {
  const std::optional<std::string> program = files::programDirectory();
  return program ? *program + "/" TIRMO_CATALOGUES_FROM_PROGRAM : std::string(TIRMO_CATALOGUES);
}

// Where the C library reads the names a language may be given by (LANGUAGE=finnish).
constexpr const char* kLocaleAliases = "/usr/share/locale/locale.alias";

std::string localeAliases() {
  return files::readWholeFile(kLocaleAliases).value_or("");
}

// Every file the C library may open for the program's messages in the language chosen.
std::vector<std::string> cataloguesMaybeOpened(const std::string& directory, const char* locale) {
  std::vector<std::string> paths;
  std::optional<std::string> aliases;
  for (const std::string& language : languagesToTry(locale, std::getenv("LANGUAGE"))) {
    std::vector<std::string> names = {language};
    if (!aliases) aliases = localeAliases();
    if (std::string alias = aliasIn(*aliases, language); !alias.empty()) names.push_back(alias);
    for (const std::string& name : names) {
      for (const std::string& variant : languageVariants(name)) {
        paths.push_back(directory);
        paths.back().append("/").append(variant).append("/LC_MESSAGES/" TIRMO_DOMAIN ".mo");
      }
    }
  }
  return paths;
}

// Chooses the language as every GNU program does, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG,
// and nothing else of the locale. Done when the first message is wanted rather than at the
// start, since the full-screen program needs none before its first frame: measured with strace -c
// from exec to Esc on the first frame under LANG=fi_FI.UTF-8, 268 system calls instead of 272
// (the locale's LC_MESSAGES opened and looked at, the program's own path read), and the look at
// the catalogues' place and the alias file on top of those where it is done. False, for the
// English texts, in the C locale and where a catalogue could come from another user.
bool chooseLanguage() {
  const char* locale = std::setlocale(LC_MESSAGES, "");
  if (locale == nullptr) return false;
  const std::string directory = cataloguesDirectory();
  const std::vector<std::string> catalogues = cataloguesMaybeOpened(directory, locale);
  if (catalogues.empty() || !files::onlyTrustedUsersCanChange(catalogues)) return false;
  ::bindtextdomain(TIRMO_DOMAIN, directory.c_str());
  ::bind_textdomain_codeset(TIRMO_DOMAIN, "UTF-8");
  return true;
}

bool translating() {
  static const bool chosen = chooseLanguage();
  return chosen;
}

}  // namespace

const char* translated(const char* message) {
  return translating() ? ::dgettext(TIRMO_DOMAIN, message) : message;
}

const char* translatedCount(const char* one, const char* many, std::size_t count) {
  if (!translating()) return count == 1 ? one : many;
  return ::dngettext(TIRMO_DOMAIN, one, many, count);
}

}  // namespace tirmo::messages

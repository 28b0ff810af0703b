// Where the C library's gettext looks for the program's catalogue of a language: the names it
// tries under the catalogues' directory, in its order, so that each of them can be looked at
// before any is opened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tirmo::messages {

// The languages gettext goes through for the messages' locale (its name as setlocale gives it)
// and LANGUAGE (nullptr when unset): LANGUAGE's list, separated by colons, unless the locale is C,
// else the locale's own name; up to the first that is C or POSIX, which means the English texts.
std::vector<std::string> languagesToTry(std::string_view locale, const char* language);

// The names a language is looked for by: language[_territory][.codeset][@modifier] and each of
// its shorter forms, the codeset also as gettext normalizes it (lower case letters and digits,
// "iso" before one of digits alone), the longest first: fi_FI.UTF-8 gives fi_FI.UTF-8,
// fi_FI.utf8, fi_FI, fi.UTF-8, fi.utf8 and fi.
std::vector<std::string> languageVariants(std::string_view language);

// The name a line of a locale.alias file (alias, then the locale it stands for) gives alias,
// when one does; as gettext reads it, only the first two words count, and the alias in any case.
std::string aliasIn(std::string_view aliases, std::string_view alias);

}  // namespace tirmo::messages

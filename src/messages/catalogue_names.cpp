/*
 * Turns a locale name and a LANGUAGE list into the ordered names a catalogue may be filed under.
 * languagesToTry yields the languages, languageVariants expands one of them into its forms, and
 * aliasIn looks a name up in the text of an alias file. All of it is string work on the arguments:
 * no file or environment variable is read and no state is kept between calls.
 */
#include "messages/catalogue_names.h"

#include <algorithm>

#include "common/ascii.h"

namespace tirmo::messages {
namespace {

// Matches the whole name exactly, so C.UTF-8 does not count as English here.
bool meansEnglish(std::string_view language) {
  return language == "C" || language == "POSIX";
}

// The carriage return counts too, so a line ending in CR LF leaves none on its last word.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The codeset as gettext compares it: its letters in lower case and its digits, nothing else.
std::string normalizedCodeset(std::string_view codeset) {
  std::string normalized;
  bool onlyDigits = true;
  for (const char c : codeset) {
    if (!common::isAsciiLetterOrDigit(c)) continue;
    onlyDigits = onlyDigits && common::isAsciiDigit(c);
    normalized.push_back(common::asciiLower(c));
  }
  // 8859-1 becomes iso88591; a codeset without letters or digits gives just "iso".
  if (onlyDigits) normalized.insert(0, "iso");
  return normalized;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return common::asciiLower(x) == common::asciiLower(y); });
}

}  // namespace

std::vector<std::string> languagesToTry(std::string_view locale, const char* language) {
  std::string_view list = locale;
  if (!meansEnglish(locale) && language != nullptr && *language != '\0') list = language;
  std::vector<std::string> languages;
  while (!list.empty()) {
    // With no colon left, the minimum turns npos into the list's length, so the last entry is
    // taken whole and the list ends up empty, which stops the loop.
    const std::size_t colon = std::min(list.find(':'), list.size());
    const std::string_view one = list.substr(0, colon);
    list.remove_prefix(std::min(colon + 1, list.size()));
    // Later entries are dropped: fi:C:sv gives fi alone.
    if (meansEnglish(one)) break;
    if (!one.empty()) languages.emplace_back(one);
  }
  return languages;
}

std::vector<std::string> languageVariants(std::string_view language) {
  // Cut from the right, each part keeping its leading mark, so that an absent part is empty and
  // the parts join again without separators.
  const std::size_t at = std::min(language.find('@'), language.size());
  const std::string_view modifier = language.substr(at);
  const std::string_view rest = language.substr(0, at);
  const std::size_t dot = std::min(rest.find('.'), rest.size());
  const std::string_view codeset = rest.substr(dot);
  const std::size_t underscore = std::min(rest.substr(0, dot).find('_'), dot);
  const std::string_view territory = rest.substr(underscore, dot - underscore);
  const std::string_view base = rest.substr(0, underscore);
  std::vector<std::string> codesets;
  if (!codeset.empty()) {
    codesets.emplace_back(codeset);
    std::string normalized = ".";
    normalized += normalizedCodeset(codeset.substr(1));
    if (normalized != codeset) codesets.push_back(normalized);
  }
  codesets.emplace_back();
  std::vector<std::string> variants;
  // The nesting sets the order: codeset varies fastest, modifier slowest, so sr_RS@latin gives
  // sr_RS@latin, sr@latin, sr_RS, sr.
  for (const std::string_view withModifier : {modifier, std::string_view()}) {
    for (const std::string_view withTerritory : {territory, std::string_view()}) {
      for (const std::string& withCodeset : codesets) {
        std::string name = std::string(base) + std::string(withTerritory) + withCodeset +
                           std::string(withModifier);
        // An absent part makes both its passes alike; only the first occurrence of a name stays.
        if (std::find(variants.begin(), variants.end(), name) == variants.end())
          variants.push_back(std::move(name));
      }
    }
  }
  return variants;
}

std::string aliasIn(std::string_view aliases, std::string_view alias) {
  while (!aliases.empty()) {
    const std::size_t end = std::min(aliases.find('\n'), aliases.size());
    std::string_view line = aliases.substr(0, end);
    aliases.remove_prefix(std::min(end + 1, aliases.size()));
    // Each call consumes its word from the line, so the second call returns the locale.
    auto word = [&line] {
      while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
      std::size_t length = 0;
      while (length < line.size() && !isBlank(line[length]))
        ++length;
      const std::string_view found = line.substr(0, length);
      line.remove_prefix(length);
      return found;
    };
    const std::string_view name = word();
    if (name.empty() || name.front() == '#' || !sameIgnoringCase(name, alias)) continue;
    // The first matching line decides, even when it has no second word and the result is empty.
    return std::string(word());
  }
  return {};
}

}  // namespace tirmo::messages

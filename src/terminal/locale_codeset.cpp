/*
 * Settles everything from the text of the names alone, without loading a locale: a name is picked,
 * its codeset cut out, and that compared in folded form.
 */
#include "terminal/locale_codeset.h"

#include <string>

#include "common/ascii.h"

namespace tirmo::terminal {
namespace {

bool isSet(const char* value) {
  return value != nullptr && *value != '\0';
}

// Lower case, without the separators that spellings of one codeset differ by.
std::string folded(std::string_view codeset) {
  std::string folded;
  for (const char c : codeset) {
    if (c != '-' && c != '_') folded.push_back(common::asciiLower(c));
  }
  return folded;
}

}  // namespace

std::string_view localeNameFrom(const char* lcAll, const char* lcCtype, const char* lang) {
  // The view points into the caller's string, so it lasts only as long as that value does.
  return isSet(lcAll) ? lcAll : isSet(lcCtype) ? lcCtype : isSet(lang) ? lang : "C";
}

std::optional<std::string_view> statedCodeset(std::string_view localeName) {
  if (localeName == "C" || localeName == "POSIX") return kAsciiCodeset;
  const auto dot = localeName.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string_view codeset = localeName.substr(dot + 1);
  // Without an '@' the find gives npos and substr keeps everything: "fi_FI.ISO-8859-15@euro" and
  // "fi_FI.ISO-8859-15" both give "ISO-8859-15".
  codeset = codeset.substr(0, codeset.find('@'));
  if (codeset.empty()) return std::nullopt;
  return codeset;
}

bool isUtf8(std::string_view codeset) {
  return folded(codeset) == "utf8";
}

EightBitSet eightBitSetOf(std::string_view codeset) {
  const std::string name = folded(codeset);
  // Names compared here must be in folded form, as "ISO_8859-1" arrives as "iso88591".
  if (name == "iso88591" || name == "latin1") return EightBitSet::Latin1;
  if (name == "iso885915" || name == "latin9") return EightBitSet::Latin9;
  return EightBitSet::None;
}

}  // namespace tirmo::terminal

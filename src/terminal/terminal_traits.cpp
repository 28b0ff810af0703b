/*
 * Works out what the terminal can show purely from the strings the caller passes in, reading no
 * environment and keeping no state, so equal arguments give equal traits.
 */
#include "terminal/terminal_traits.h"

#include <cctype>
#include <string>
#include <string_view>

namespace tirmo::terminal {
namespace {

bool isSet(const char* value) {
  return value != nullptr && *value != '\0';
}

// A locale name is language[_territory][.codeset][@modifier]; only the codeset matters here,
// and it is spelt UTF-8, utf8, UTF8 and so on.
bool isUtf8Locale(std::string_view name) {
  auto dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  auto codeset = name.substr(dot + 1);
  // Without an '@', find gives npos and substr keeps the whole codeset; "fi_FI.UTF-8@euro" leaves
  // "UTF-8", folded below to "utf8".
  codeset = codeset.substr(0, codeset.find('@'));
  std::string folded;
  for (char c : codeset) {
    if (c != '-') folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return folded == "utf8";
}

}  // namespace

bool drawsPictures(const char* term) {
  return isSet(term) && std::string_view(term) != "dumb";
}

TerminalTraits detectTraits(const char* lcAll, const char* lcCtype, const char* lang,
                            const char* colorterm, const char* term) {
  TerminalTraits traits;
  // The first non-empty value decides even when it names no codeset: LC_ALL "C" beats LANG
  // "fi_FI.UTF-8" and gives no UTF-8.
  const char* locale = isSet(lcAll) ? lcAll : isSet(lcCtype) ? lcCtype : isSet(lang) ? lang : "C";
  traits.utf8 = isUtf8Locale(locale);
  std::string_view colours = colorterm != nullptr ? colorterm : "";
  if (colours == "truecolor" || colours == "24bit") {
    traits.colours = ColourDepth::TrueColour;
  } else if (term != nullptr && std::string_view(term).find("256color") != std::string_view::npos) {
    traits.colours = ColourDepth::Palette256;
  } else {
    traits.colours = ColourDepth::Basic;
  }
  // Independent of the colour depth: "screen-256color" gets Palette256 yet no background erase.
  // The null test comes first because a string_view cannot be built from nullptr.
  traits.backgroundErase = term == nullptr || !std::string_view(term).starts_with("screen");
  return traits;
}

}  // namespace tirmo::terminal

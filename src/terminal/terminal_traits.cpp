/*
 * Settles from strings passed in by the caller what a terminal can show; the code here reads no
 * environment itself.
 */
#include "terminal/terminal_traits.h"

#include <string_view>

#include "terminal/locale_codeset.h"

namespace tirmo::terminal {
namespace {

bool isSet(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

bool drawsPictures(const char* term) {
  return isSet(term) && std::string_view(term) != "dumb";
}

TerminalTraits detectTraits(std::string_view codeset, const char* colorterm, const char* term) {
  TerminalTraits traits;
  traits.utf8 = isUtf8(codeset);
  traits.eightBitSet = eightBitSetOf(codeset);
  std::string_view colours = colorterm != nullptr ? colorterm : "";
  // Asked before TERM and matched whole: "truecolor" with "xterm-256color" gives TrueColour, not
  // Palette256.
  if (colours == "truecolor" || colours == "24bit") {
    traits.colours = ColourDepth::TrueColour;
  } else if (term != nullptr && std::string_view(term).find("256color") != std::string_view::npos) {
    traits.colours = ColourDepth::Palette256;
  } else {
    traits.colours = ColourDepth::Basic;
  }
  // A prefix test: "screen-256color" got Palette256 above and loses background erase here, while a
  // null TERM keeps it.
  traits.backgroundErase = term == nullptr || !std::string_view(term).starts_with("screen");
  return traits;
}

}  // namespace tirmo::terminal

// Lines that look like a marker line without being one, the usual reason why a marker is not
// found: indented, in other capitals, in UTF-8, or misspelt by a character.
#pragma once

#include <string_view>

#include "tariff/tariff_reader.h"

namespace tirmo::check {

enum class Likeness {
  None,       // nothing like the marker
  Same,       // begins with the marker: a marker line, where tirmo reads it as a line
  Indented,   // the marker after blanks or tabs
  OtherCase,  // the marker in other capitals
  InUtf8,     // the marker written in UTF-8
  NoBlank,    // the marker without the blank after its number sign
  Misspelt,   // a number sign and one character more, less or other than the marker
};

// How much the line (code page 437) looks like the group's marker line.
Likeness likeness(std::string_view line, const tariff::TariffGroup& group);

// Why a line of that likeness does not count as the marker, as the report says it.
std::string_view whyNoMarker(Likeness likeness);

}  // namespace tirmo::check

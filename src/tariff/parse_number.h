// The numbers of the tariff file's value lines.
#pragma once

#include <string_view>

#include "common/extended.h"

namespace tirmo::tariff {

// The value of the number at the start of text, in extended precision. Never fails: text that is
// not a number, or a number outside the forms the file allows, gives 0.
common::Extended parseNumber(std::string_view text);

}  // namespace tirmo::tariff

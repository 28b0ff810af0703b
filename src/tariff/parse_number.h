// The numbers of the tariff file's value lines.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/extended.h"

namespace tirmo::tariff {

// The value of the number at the start of text, in extended precision. Never fails: text that is
// not a number, or a number outside the forms the file allows, gives 0.
common::Extended parseNumber(std::string_view text);

// How many characters at the start of text parseNumber reads: the blanks, tabs and LFs before the
// number and the number's characters as far as its form goes. The rest of the text it ignores.
std::size_t numberLength(std::string_view text);

}  // namespace tirmo::tariff

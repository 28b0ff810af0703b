// The numbers of the tariff file's value lines.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/extended.h"

namespace tirmo::tariff {

// The value of the number at the start of text, in extended precision. Never fails: text that is
// not a number, or a number outside the forms the file allows, gives 0.
common::Extended parseNumber(std::string_view text);

// What parseNumber makes of the form of the number at the start of a text: a number, or the rule
// of the forms that makes it worth 0.
enum class NumberForm {
  Number,
  NoDigits,               // neither the integer nor the fraction part has a digit
  TooManyDigits,          // more than 18 digits before the exponent, leading zeros counted
  ExponentWithoutDigits,  // E or D without a digit after its sign
  ExponentTooLarge,       // the exponent's digits are worth more than 324
  PowerOutOfRange,        // the exponent less the fraction digits is outside -306..306
  RadixWithoutDigits,     // "&" and no digit of its radix
  RadixTooLarge,          // the digits after "&" are worth more than 65535
};

struct NumberScan {
  // How many characters at the start of the text parseNumber reads: the blanks, tabs and LFs
  // before the number and the number's characters as far as its form goes. The rest it ignores.
  std::size_t length;
  NumberForm form;
};

NumberScan numberForm(std::string_view text);

}  // namespace tirmo::tariff

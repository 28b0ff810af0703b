// An exact model of tirmo's arithmetic, built on GNU MPFR and on nothing of tirmo's own code but
// its data types: the oracle that the charges, the split and the number parser are checked
// against. Extended values are MPFR numbers of 64 bits with the x87 exponent range and
// subnormals; stores into a 32-bit float round to 24 bits with binary32's range and subnormals.
// A store or conversion that would not fit gives no value where tirmo fails with Overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "charge/call_entry.h"
#include "tariff/tariff_table.h"

namespace tirmo::testing::exact {

// The nearest extended value of a decimal text such as "12.3" or "-1e306"; a text that is not
// wholly a decimal number throws std::invalid_argument, so that a mistyped case cannot pass.
long double nearestExtended(std::string_view decimal);

// digits × 10^power as a value line is worth: 10^|power| rounded to extended precision first, then
// the product or quotient rounded once.
long double scaledByPowerOfTen(std::int64_t digits, int power);

// The nearest 32-bit float, ties to even, or none when it would overflow.
std::optional<float> toFloat(long double value);

// The nearest integer, ties to even, or none outside the 32-bit signed range.
std::optional<std::int32_t> toInt32(long double value);

// The stored charges, or none when the charge overflows a 32-bit float.
std::optional<float> localCharge(const tariff::TariffTable& tariffs,
                                 const charge::CallEntry& entry);
std::optional<float> longDistanceCharge(const tariff::TariffTable& tariffs,
                                        const charge::CallEntry& entry, int band);

struct Split {
  std::int32_t marks;
  std::int16_t pennies;
  friend bool operator==(const Split&, const Split&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Split& split) {
    return out << split.marks << " mk " << split.pennies << " p";
  }
};

// markkaa and penniä of a stored charge, or none when marks does not fit in 32 bits.
std::optional<Split> split(float chargePennies);

// The extended value of the number at the start of a value line.
long double parseNumber(std::string_view text);

}  // namespace tirmo::testing::exact

// An exact model of tirmo's arithmetic, built on GNU MPFR and on nothing of tirmo's own code but
// its data types: the oracle that the charges, the split and the number parser are checked
// against. Extended values are MPFR numbers of 64 bits with the x87 exponent range and
// subnormals; stores into a 32-bit float round to 24 bits with binary32's range and subnormals.
// A store or conversion that would not fit gives no value where tirmo fails with Overflow.
//
// Extended values come and go as the three fields of the 80-bit format, never through tirmo's
// own rounding nor through the platform's long double, so that the model means the same on
// every machine and is compared with tirmo field by field. Every answer can be kept on tape for a
// build without MPFR (exact_tape.h).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "charge/call_entry.h"
#include "common/extended.h"
#include "common/wide_integer.h"
#include "tariff/tariff_table.h"

namespace tirmo::testing::exact {

// An extended value: significand × 2^(max(biasedExponent, 1) − 16446), with the sign.
struct ExtendedBits {
  bool negative = false;
  std::uint16_t biasedExponent = 0;
  std::uint64_t significand = 0;
  friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
  // As an exact hexadecimal literal, -0x8000000000000000p-63 for -1.
  friend std::ostream& operator<<(std::ostream& out, const ExtendedBits& bits);
};

inline ExtendedBits bitsOf(const common::Extended& value) {
  return {value.negative(), value.biasedExponent(), value.significand()};
}

// The nearest extended value of a decimal text such as "12.3" or "-1e306"; a text that is not
// wholly a decimal number throws std::invalid_argument, so that a mistyped case cannot pass.
ExtendedBits nearestExtended(std::string_view decimal);

// digits × 10^power as a value line is worth: 10^|power| rounded to extended precision first, then
// the product or quotient rounded once.
ExtendedBits scaledByPowerOfTen(std::int64_t digits, int power);

// The extended value of an integer or a float, exactly.
ExtendedBits fromInteger(std::int64_t value);
ExtendedBits fromUnsigned(std::uint64_t value);
ExtendedBits fromFloat(float value);

// The operations of the extended format, each rounded once; none when the result is beyond the
// largest finite value or is not a number (a quotient by zero).
std::optional<ExtendedBits> sum(const ExtendedBits& a, const ExtendedBits& b);
std::optional<ExtendedBits> difference(const ExtendedBits& a, const ExtendedBits& b);
std::optional<ExtendedBits> product(const ExtendedBits& a, const ExtendedBits& b);
std::optional<ExtendedBits> quotient(const ExtendedBits& a, const ExtendedBits& b);

// The nearest 32-bit float, ties to even, or none when it would overflow.
std::optional<float> toFloat(const ExtendedBits& value);

// The nearest integer, ties to even, or none outside the 32-bit (or 16-bit) signed range.
std::optional<std::int32_t> toInt32(const ExtendedBits& value);
std::optional<std::int16_t> toInt16(const ExtendedBits& value);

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
ExtendedBits parseNumber(std::string_view text);

// value × 2^power written in decimal with `significant` digits, rounded as asked, as
// "<digits>E<exponent>": how a case can be put right beside a tie.
enum class Rounding { Nearest, Down, Up };
std::string decimalText(std::int64_t value, int power, int significant, Rounding rounding);

// The exact 128-bit product of two 64-bit numbers.
common::WideInteger wideProduct(std::uint64_t a, std::uint64_t b);

}  // namespace tirmo::testing::exact

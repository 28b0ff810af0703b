// Every operation first forms its exact result, or enough of it to round correctly, as a wide
// integer times a power of two, and then rounds once; the one rounding step, roundTo (in the
// header, so that constant expressions can round too), serves the extended results, the float
// stores, the integer conversions and the tariff reader's powers of ten alike.
#include "common/extended.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "common/failure.h"

namespace tirmo::common {
namespace {

// A 32-bit float: 24 significant bits, the lowest at 2^-149 or above; the exponent field is the
// lowest bit's exponent plus 150, and 255 is the infinities'.
constexpr int kFloatBits = 24;
constexpr int kFloatLowestExponent = -149;
constexpr int kFloatExponentOffset = 150;
constexpr int kFloatInfiniteField = 255;

[[noreturn]] void overflow() {
  fail(FailureNumber::Overflow);
}

}  // namespace

Extended::Exact Extended::exact() const {
  return {negative_, std::max<int>(biasedExponent_, 1) - kExponentOffset, {0, significand_}, false};
}

Extended Extended::fromInteger(bool negative, std::uint64_t magnitude) {
  return rounded({negative, 0, {0, magnitude}, false});
}

Extended::Extended(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = bits >> 31 != 0;
  const auto field = static_cast<int>(bits >> 23 & 0xFF);
  const std::uint32_t fraction = bits & 0x7F'FFFF;
  if (field == kFloatInfiniteField) overflow();
  // Below the normal range the fraction alone is the significand, at the lowest exponent; in it,
  // the fraction has its implicit leading 1.
  const bool normal = field != 0;
  const std::uint64_t significand = normal ? fraction | std::uint64_t{1} << 23 : fraction;
  const int exponent = normal ? field - kFloatExponentOffset : kFloatLowestExponent;
  *this = rounded({negative, exponent, {0, significand}, false});
}

Extended Extended::fromFields(bool negative, std::uint16_t biasedExponent,
                              std::uint64_t significand) {
  if (biasedExponent > kHighestBiasedExponent) overflow();
  return rounded(
      {negative, std::max<int>(biasedExponent, 1) - kExponentOffset, {0, significand}, false});
}

// The larger exponent's significand goes 63 places up, leaving room for the carry of a sum, and
// the other is shifted down to its place. Bits that fall off the bottom lie more than 63 places
// below the first operand's lowest, so below the rounding position of any result: they only
// count as beyond, and a difference then takes one unit off, since the exact difference lies
// strictly between that and the difference of what was kept.
Extended Extended::sum(Extended a, Extended b, bool subtract) {
  Exact larger = a.exact();
  Exact smaller = b.exact();
  smaller.negative = smaller.negative != subtract;
  if (larger.exponent < smaller.exponent) std::swap(larger, smaller);
  const int distance = larger.exponent - smaller.exponent;
  const WideInteger raised = smaller.magnitude << 63;
  const WideInteger aligned = raised >> distance;
  const bool beyond = raised.anyBitBelow(distance);

  Exact result{larger.negative, larger.exponent - 63, larger.magnitude << 63, beyond};
  if (larger.negative == smaller.negative) {
    result.magnitude = result.magnitude + aligned;
  } else if (beyond) {
    result.magnitude = result.magnitude - aligned - WideInteger{0, 1};
  } else if (aligned > result.magnitude) {  // possible only at equal exponents
    result.magnitude = aligned - result.magnitude;
    result.negative = smaller.negative;
  } else {
    result.magnitude = result.magnitude - aligned;
    // An exact cancellation is +0 when rounding to nearest, whatever the signs.
    if (result.magnitude.isZero()) result.negative = false;
  }
  return rounded(result);
}

Extended operator*(Extended a, Extended b) {
  const Extended::Exact x = a.exact();
  const Extended::Exact y = b.exact();
  return Extended::rounded({x.negative != y.negative, x.exponent + y.exponent,
                            product(x.magnitude.low, y.magnitude.low), false});
}

// Long division, one quotient bit at a time. With both significands moved up to [2^63, 2^64)
// their quotient lies in (1/2, 2), so 66 bits of it, from the units down, hold 65 or 66
// significant bits: more than are kept, with the rounding bit among them, and the remainder
// tells whether anything lies beyond.
Extended operator/(Extended a, Extended b) {
  Extended::Exact x = a.exact();
  Extended::Exact y = b.exact();
  if (y.magnitude.isZero()) overflow();
  const bool negative = x.negative != y.negative;
  if (x.magnitude.isZero()) return Extended::rounded({negative, 0, {}, false});
  for (Extended::Exact* operand : {&x, &y}) {
    const int shift = std::countl_zero(operand->magnitude.low);
    operand->magnitude = operand->magnitude << shift;
    operand->exponent -= shift;
  }
  constexpr int kQuotientBits = 66;
  WideInteger remainder = x.magnitude;
  WideInteger quotient;
  for (int place = 0; place < kQuotientBits; ++place) {
    quotient = quotient << 1;
    if (remainder >= y.magnitude) {
      remainder = remainder - y.magnitude;
      quotient.low |= 1U;
    }
    remainder = remainder << 1;
  }
  return Extended::rounded(
      {negative, x.exponent - y.exponent - (kQuotientBits - 1), quotient, !remainder.isZero()});
}

float storeFloat(Extended value) {
  const auto [significand, exponent] =
      Extended::roundTo(value.exact(), kFloatBits, kFloatLowestExponent);
  std::uint32_t bits = value.negative() ? 0x8000'0000U : 0U;
  // A normal float has its implicit leading 1 at bit 23; a subnormal keeps exponent field 0.
  if (significand >> (kFloatBits - 1) != 0) {
    const int field = exponent + kFloatExponentOffset;
    if (field >= kFloatInfiniteField) overflow();
    bits |= static_cast<std::uint32_t>(field) << 23 |
            (static_cast<std::uint32_t>(significand) & 0x7F'FFFF);
  } else {
    bits |= static_cast<std::uint32_t>(significand);
  }
  return std::bit_cast<float>(bits);
}

// An integer keeps its units bit as the lowest: a value of 2^64 or more keeps a higher one and so
// lies outside every range asked for.
std::int64_t roundToIntegerIn(Extended value, std::int64_t low, std::int64_t high) {
  const auto [magnitude, exponent] =
      Extended::roundTo(value.exact(), Extended::kSignificandBits, 0);
  const std::uint64_t limit =
      value.negative() ? 0 - static_cast<std::uint64_t>(low) : static_cast<std::uint64_t>(high);
  if (exponent > 0 || magnitude > limit) overflow();
  return static_cast<std::int64_t>(value.negative() ? 0 - magnitude : magnitude);
}

}  // namespace tirmo::common

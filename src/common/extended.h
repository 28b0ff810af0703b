// Extended precision: every sum, product and quotient of the tariffs and charges is worked out
// with a 64-bit significand and rounded to nearest, ties to even, in the exponent range of the
// x87 80-bit format, subnormals included. Extended is that format done in integer arithmetic, so
// that every compiler and processor gives the same bits and no floating-point setting can change
// them. Stores into narrower fields round once and test the range first.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "common/failure.h"
#include "common/wide_integer.h"

namespace tirmo::common {

class Extended {
 public:
  Extended() = default;  // +0
  // Exactly: a 64-bit significand holds every integer of up to 64 bits and every finite float.
  // Implicit, as the conversions of the language's own types are, so that formulas read as
  // written.
  template <std::integral Integer>
  Extended(Integer value) {
    if constexpr (std::is_signed_v<Integer>) {
      const bool negative = value < 0;
      const auto magnitude = static_cast<std::uint64_t>(value);
      *this = fromInteger(negative, negative ? 0 - magnitude : magnitude);
    } else {
      *this = fromInteger(false, value);
    }
  }
  // A float that is not finite has no extended value here: Overflow.
  Extended(float value);
  // A double would be shortened to a float first, without a word; there is no such use.
  Extended(double) = delete;
  Extended(long double) = delete;

  // Each rounded once to nearest, ties to even. A result beyond the largest finite value, or a
  // quotient by zero, fails with Overflow: the program has no use for infinities, and every
  // result of the program goes on to a store that would fail on one.
  friend Extended operator+(Extended a, Extended b) { return sum(a, b, false); }
  friend Extended operator-(Extended a, Extended b) { return sum(a, b, true); }
  friend Extended operator*(Extended a, Extended b);
  friend Extended operator/(Extended a, Extended b);

  friend float storeFloat(Extended value);
  friend std::int64_t roundToIntegerIn(Extended value, std::int64_t low, std::int64_t high);

  // The fields of the 80-bit format: sign, exponent biased by 16383 (0 for zero and the
  // subnormals), and the 64-bit significand with its integer bit, set exactly for the normal
  // values. value = significand × 2^(max(biasedExponent, 1) − 16446).
  bool negative() const { return negative_; }
  std::uint16_t biasedExponent() const { return biasedExponent_; }
  std::uint64_t significand() const { return significand_; }
  // The value of the fields, for values that come from another implementation of the format; an
  // exponent field of 32767 (infinity or not a number) fails with Overflow.
  static Extended fromFields(bool negative, std::uint16_t biasedExponent,
                             std::uint64_t significand);
  // The nearest value, ties to even, of ±(magnitude + fraction) × 2^exponent: the fraction of
  // magnitude's lowest unit is 0, or, when beyond is set, strictly between 0 and 1, which only a
  // magnitude wider than the 64-bit significand may have. For exact results worked out elsewhere,
  // in constant expressions too (the reader's powers of ten are a table the compiler builds);
  // beyond the largest finite value, Overflow.
  static constexpr Extended nearest(bool negative, WideInteger magnitude, int exponent,
                                    bool beyond) {
    return rounded({negative, exponent, magnitude, beyond});
  }

 private:
  static constexpr int kSignificandBits = 64;
  // The exponent of the significand's lowest bit is the biased exponent less this, and no lower
  // than 2^-16445, the smallest subnormal, which the smallest normals share.
  static constexpr int kExponentOffset = 16383 + 63;
  static constexpr int kLowestExponent = 1 - kExponentOffset;
  static constexpr int kHighestBiasedExponent = 32766;  // 32767 is the infinities'

  // An exact value ±(magnitude + fraction) × 2^exponent, fraction 0, or strictly between 0 and 1
  // when beyond is set: what an operation gives before its one rounding.
  struct Exact {
    bool negative = false;
    int exponent = 0;
    WideInteger magnitude;
    bool beyond = false;  // some bit below the magnitude's lowest is set
  };
  // significand × 2^exponent, as a rounding leaves it.
  struct Rounded {
    std::uint64_t significand;
    int exponent;
  };

  Exact exact() const;
  static constexpr Rounded roundTo(const Exact& exact, int bits, int lowestExponent);
  static constexpr Extended rounded(const Exact& exact);
  static Extended fromInteger(bool negative, std::uint64_t magnitude);
  static Extended sum(Extended a, Extended b, bool subtract);

  bool negative_ = false;
  std::uint16_t biasedExponent_ = 0;
  std::uint64_t significand_ = 0;
};

// Round to nearest, ties to even: the bits below the kept ones decide, the highest of them
// (half) together with whether any other is set (aboveHalf). At most `bits` are kept, fewer when
// the lowest would fall below 2^lowestExponent (the subnormals, and the units of an integer). A
// carry out of the top, as ...111 rounds up, gives the next power of two one place higher.
// beyond may only be set when magnitude holds more bits than are kept, so that it lies below
// the rounding position; every operation makes sure of that.
constexpr Extended::Rounded Extended::roundTo(const Exact& exact, int bits, int lowestExponent) {
  const WideInteger& magnitude = exact.magnitude;
  const int dropped = std::max(magnitude.bitWidth() - bits, lowestExponent - exact.exponent);
  if (dropped <= 0) return {(magnitude << -dropped).low, exact.exponent + dropped};
  WideInteger kept = magnitude >> dropped;
  int exponent = exact.exponent + dropped;
  const bool half = magnitude.bit(dropped - 1);
  const bool aboveHalf = exact.beyond || magnitude.anyBitBelow(dropped - 1);
  if (half && (aboveHalf || kept.bit(0))) {
    kept = kept + WideInteger{0, 1};
    if (kept.bitWidth() > bits) {
      kept = kept >> 1;
      ++exponent;
    }
  }
  return {kept.low, exponent};
}

constexpr Extended Extended::rounded(const Exact& exact) {
  const auto [significand, exponent] = roundTo(exact, kSignificandBits, kLowestExponent);
  Extended result;
  result.negative_ = exact.negative;
  result.significand_ = significand;
  // With its top bit set the value is normal; otherwise it is 0 or a subnormal, whose lowest bit
  // roundTo has left at 2^-16445, and the exponent field stays 0.
  if (significand >> 63 != 0) {
    const int biased = exponent + kExponentOffset;
    if (biased > kHighestBiasedExponent) fail(FailureNumber::Overflow);
    result.biasedExponent_ = static_cast<std::uint16_t>(biased);
  }
  return result;
}

// The nearest 32-bit float, ties to even; a value whose rounding would not fit is an overflow
// (failure Overflow), a value too small for a normal float becomes a subnormal or 0.
float storeFloat(Extended value);

// The nearest integer, ties to even, when it lies in low..high (a range that holds 0); otherwise
// failure Overflow.
std::int64_t roundToIntegerIn(Extended value, std::int64_t low, std::int64_t high);

template <std::signed_integral T>
T roundToInteger(Extended value) {
  return static_cast<T>(
      roundToIntegerIn(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

inline std::int32_t roundToInt32(Extended value) {
  return roundToInteger<std::int32_t>(value);
}
inline std::int16_t roundToInt16(Extended value) {
  return roundToInteger<std::int16_t>(value);
}

}  // namespace tirmo::common

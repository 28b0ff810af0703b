// Extended precision: every sum, product and quotient of the tariffs and charges is worked out
// with a 64-bit significand and rounded to nearest, ties to even. That is the x87 80-bit format,
// which long double is with GCC on x86-64; the build refuses any other platform rather than give
// different pennies. Stores into narrower fields round once and test the range first.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/failure.h"

namespace tirmo::common {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384 &&
                  std::numeric_limits<Extended>::has_denorm == std::denorm_present,
              "tirmo computes charges in the x87 80-bit extended format (64-bit significand); "
              "build it with GCC on x86-64, where long double is that format");

// The nearest 32-bit float, ties to even; a value whose rounding would not fit is an overflow,
// a value too small for a normal float becomes a subnormal or 0.
inline float storeFloat(Extended value) {
  const auto stored = static_cast<float>(value);
  if (std::isinf(stored) || std::isnan(stored)) fail(FailureNumber::Overflow);
  return stored;
}

// The nearest integer, ties to even, tested against the range of T before it is converted. rint
// rounds as nearbyint does in the rounding mode the program never leaves (to nearest) and differs
// only in the inexact flag, which nothing reads; it is one instruction, where nearbyint is a call
// into the maths library, which every start would then have to load.
template <typename T>
T roundToInteger(Extended value) {
  const Extended rounded = std::rint(value);
  if (!(rounded >= static_cast<Extended>(std::numeric_limits<T>::min()) &&
        rounded <= static_cast<Extended>(std::numeric_limits<T>::max()))) {
    fail(FailureNumber::Overflow);
  }
  return static_cast<T>(rounded);
}

inline std::int32_t roundToInt32(Extended value) {
  return roundToInteger<std::int32_t>(value);
}
inline std::int16_t roundToInt16(Extended value) {
  return roundToInteger<std::int16_t>(value);
}

}  // namespace tirmo::common

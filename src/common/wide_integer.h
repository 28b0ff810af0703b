// An unsigned 128-bit integer as two 64-bit halves: room for the exact product of two 64-bit
// significands and for a sum with 63 guard bits below the significand. Only the product has a
// faster form, the compiler's unsigned __int128 where it has one; everything else is plain
// 64-bit code on every compiler, so that every build runs the same steps.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace tirmo::common {

struct WideInteger {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  // high is compared first, so the order is that of the numbers.
  friend constexpr auto operator<=>(const WideInteger&, const WideInteger&) = default;

  friend constexpr WideInteger operator+(WideInteger a, WideInteger b) {
    const std::uint64_t lowSum = a.low + b.low;
    return {a.high + b.high + (lowSum < a.low ? 1U : 0U), lowSum};
  }
  friend constexpr WideInteger operator-(WideInteger a, WideInteger b) {
    return {a.high - b.high - (a.low < b.low ? 1U : 0U), a.low - b.low};
  }
  // Shifts of 128 places or more leave 0.
  friend constexpr WideInteger operator<<(WideInteger a, int places) {
    if (places >= 128) return {};
    if (places >= 64) return {a.low << (places - 64), 0};
    if (places == 0) return a;
    return {a.high << places | a.low >> (64 - places), a.low << places};
  }
  friend constexpr WideInteger operator>>(WideInteger a, int places) {
    if (places >= 128) return {};
    if (places >= 64) return {0, a.high >> (places - 64)};
    if (places == 0) return a;
    return {a.high >> places, a.low >> places | a.high << (64 - places)};
  }

  constexpr bool isZero() const { return high == 0 && low == 0; }
  constexpr int bitWidth() const {
    return high != 0 ? 64 + static_cast<int>(std::bit_width(high))
                     : static_cast<int>(std::bit_width(low));
  }
  constexpr bool bit(int index) const { return index < 128 && ((*this >> index).low & 1U) != 0; }
  // Whether any of the bits below index is set.
  constexpr bool anyBitBelow(int index) const {
    if (index <= 0) return false;
    if (index >= 128) return !isZero();
    return !(*this << (128 - index)).isZero();
  }
};

// a × b from four 32-bit partial products: the form for compilers without a 128-bit type, kept
// in every build so that its tests run everywhere.
inline WideInteger portableProduct(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kHalf = 0xFFFF'FFFF;
  const std::uint64_t lowLow = (a & kHalf) * (b & kHalf);
  const std::uint64_t highLow = (a >> 32) * (b & kHalf);
  const std::uint64_t lowHigh = (a & kHalf) * (b >> 32);
  const std::uint64_t highHigh = (a >> 32) * (b >> 32);
  // The middle column: at most three 32-bit parts, so it cannot overflow 64 bits.
  const std::uint64_t middle = (lowLow >> 32) + (highLow & kHalf) + (lowHigh & kHalf);
  return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          middle << 32 | (lowLow & kHalf)};
}

inline WideInteger product(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
  __extension__ using Native = unsigned __int128;
  const Native wide = Native{a} * b;
  return {static_cast<std::uint64_t>(wide >> 64), static_cast<std::uint64_t>(wide)};
#else
  return portableProduct(a, b);
#endif
}

}  // namespace tirmo::common

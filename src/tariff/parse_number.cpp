// A value line is read in two steps: the scan finds the form of the number at the start of the
// text and reduces it to an exact digit integer and a power of ten; the conversion then does the
// one piece of arithmetic, a product or a quotient rounded once in extended precision. Every form
// the scan refuses is worth 0, so nothing here can fail.
#include "tariff/parse_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tirmo::tariff {
namespace {

constexpr int kMaxMantissaDigits = 18;  // integer and fraction digits together, leading zeros too
constexpr int kMaxExponentValue = 324;  // worth of the exponent's own digits
constexpr int kMaxPowerOfTen = 306;     // magnitude of the exponent less the fraction digits

// The number at the start of a text as digit integer × 10^powerOfTen. Every refused form is the
// default, 0.
struct ScannedNumber {
  std::int64_t digits = 0;  // exact, with the sign: at most 18 decimal digits or 16 bits
  int powerOfTen = 0;       // -306..306
};

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  // The next character; NUL at the end, which no form accepts.
  char peek() const { return position_ == text_.size() ? '\0' : text_[position_]; }
  void advance() { ++position_; }
  std::size_t position() const { return position_; }
  bool accept(char c) {
    if (position_ == text_.size() || text_[position_] != c) return false;
    advance();
    return true;
  }
  bool acceptEither(char a, char b) { return accept(a) || accept(b); }
  // The value of the next character as a decimal digit, or -1.
  int decimalDigit() const {
    const char c = peek();
    return c >= '0' && c <= '9' ? c - '0' : -1;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// The worth of a digit of the & forms: 0..9, then the letters in either case as 10..35; 36 for
// every other character, which no radix accepts.
unsigned radixDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A') + 10;
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a') + 10;
  return 36;
}

// The digits after "&", taken as an unsigned 16-bit number and read back as signed, so that
// &HFFFF is -1. A character after "&" that names no radix means octal and is left for the digits.
ScannedNumber scanRadixInteger(Cursor& cursor) {
  unsigned radix = 8;
  if (cursor.acceptEither('H', 'h')) {
    radix = 16;
  } else if (cursor.acceptEither('O', 'o') || cursor.acceptEither('Q', 'q')) {
    radix = 8;
  } else if (cursor.acceptEither('B', 'b')) {
    radix = 2;
  }
  std::uint32_t value = 0;
  bool anyDigit = false;
  for (unsigned digit = radixDigit(cursor.peek()); digit < radix;
       digit = radixDigit(cursor.peek())) {
    value = value * radix + digit;
    if (value > 0xFFFF) return {};
    anyDigit = true;
    cursor.advance();
  }
  if (!anyDigit) return {};
  return {static_cast<std::int16_t>(static_cast<std::uint16_t>(value)), 0};
}

// Takes an optional "+" or "-"; true for "-".
bool takeSign(Cursor& cursor) {
  if (cursor.accept('-')) return true;
  cursor.accept('+');
  return false;
}

ScannedNumber scanDecimal(Cursor& cursor) {
  const bool negative = takeSign(cursor);
  std::int64_t digits = 0;
  int mantissaDigits = 0;
  // Appends the digits at the cursor to the digit integer; false once there are too many.
  const auto takeMantissaDigits = [&] {
    for (int digit = cursor.decimalDigit(); digit >= 0; digit = cursor.decimalDigit()) {
      if (++mantissaDigits > kMaxMantissaDigits) return false;
      digits = digits * 10 + digit;
      cursor.advance();
    }
    return true;
  };
  if (!takeMantissaDigits()) return {};
  const int integerDigits = mantissaDigits;
  if (cursor.accept('.') && !takeMantissaDigits()) return {};
  if (mantissaDigits == 0) return {};
  const int fractionDigits = mantissaDigits - integerDigits;

  int exponent = 0;
  if (cursor.acceptEither('E', 'e') || cursor.acceptEither('D', 'd')) {
    const bool negativeExponent = takeSign(cursor);
    if (cursor.decimalDigit() < 0) return {};
    // Held at one above the limit once past it, however many digits follow.
    for (int digit = cursor.decimalDigit(); digit >= 0; digit = cursor.decimalDigit()) {
      exponent = std::min(exponent * 10 + digit, kMaxExponentValue + 1);
      cursor.advance();
    }
    if (exponent > kMaxExponentValue) return {};
    if (negativeExponent) exponent = -exponent;
  }
  const int powerOfTen = exponent - fractionDigits;
  if (powerOfTen < -kMaxPowerOfTen || powerOfTen > kMaxPowerOfTen) return {};
  return {negative ? -digits : digits, powerOfTen};
}

ScannedNumber scanNumber(Cursor& cursor) {
  while (cursor.acceptEither(' ', '\t') || cursor.accept('\n'))
    continue;
  if (cursor.accept('&')) return scanRadixInteger(cursor);
  return scanDecimal(cursor);
}

// 5^307, the last power the table's loop makes, has 714 bits.
constexpr std::size_t kPowerOfFiveLimbs = 23;
using Limbs = std::array<std::uint32_t, kPowerOfFiveLimbs>;

// value × 2^power, power ≥ 0: exact, since every result here is a normal extended value
// (std::ldexp cannot be evaluated while compiling). By 2^32 at a time, so that the compiler's
// limit on the steps of a constant evaluation is far off.
constexpr common::Extended scaled(common::Extended value, int power) {
  for (; power >= 32; power -= 32)
    value *= 4294967296.0L;
  for (; power > 0; --power)
    value *= 2;
  return value;
}

// The 64 bits of a big integer (little-endian 32-bit limbs) from bit `index` up.
constexpr std::uint64_t bitsFrom(const Limbs& limbs, std::size_t index) {
  std::uint64_t bits = 0;
  for (std::size_t limb = index / 32; limb < limbs.size() && limb * 32 < index + 64; ++limb) {
    const std::uint64_t value = limbs[limb];
    bits |= limb * 32 >= index ? value << (limb * 32 - index) : value >> (index - limb * 32);
  }
  return bits;
}

// Whether any bit of a big integer below bit `index` is set.
constexpr bool anyBitBelow(const Limbs& limbs, std::size_t index) {
  for (std::size_t limb = 0; limb < index / 32; ++limb) {
    if (limbs[limb] != 0) return true;
  }
  return index % 32 != 0 && (limbs[index / 32] & ((std::uint32_t{1} << (index % 32)) - 1)) != 0;
}

// The nearest extended value, ties to even, of a big integer scaled by 2^scale, scale ≥ 0.
constexpr common::Extended roundToExtended(const Limbs& limbs, int scale) {
  std::size_t top = limbs.size() - 1;
  while (top > 0 && limbs[top] == 0)
    --top;
  const std::size_t length = top * 32 + static_cast<std::size_t>(std::bit_width(limbs[top]));
  const std::size_t dropped = length > 64 ? length - 64 : 0;
  std::uint64_t significand = bitsFrom(limbs, dropped);
  int exponent = static_cast<int>(dropped) + scale;
  if (dropped > 0 && (bitsFrom(limbs, dropped - 1) & 1U) != 0) {
    if (anyBitBelow(limbs, dropped - 1) || (significand & 1U) != 0) {
      if (++significand == 0) {
        significand = std::uint64_t{1} << 63;
        ++exponent;
      }
    }
  }
  return scaled(static_cast<common::Extended>(significand), exponent);
}

// 10^k for k = 0..306, each the nearest extended value, ties to even: exact up to 10^27, whose
// odd part 5^27 still fits the 64-bit significand. Since 10^k = 5^k × 2^k, only 5^k is ever
// rounded; it is kept exactly as a big integer while the table is built, by the compiler, so that
// no start of the program spends its time on it.
constexpr auto kPowersOfTen = [] {
  std::array<common::Extended, kMaxPowerOfTen + 1> powers{};
  Limbs powerOfFive{1};
  for (int k = 0; k <= kMaxPowerOfTen; ++k) {
    powers[static_cast<std::size_t>(k)] = roundToExtended(powerOfFive, k);
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : powerOfFive) {
      const std::uint64_t product = std::uint64_t{limb} * 5 + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) throw "too few limbs for 5^307";  // stops the compilation
  }
  return powers;
}();

common::Extended convert(const ScannedNumber& number) {
  const auto digits = static_cast<common::Extended>(number.digits);
  if (number.powerOfTen >= 0) {
    return digits * kPowersOfTen[static_cast<std::size_t>(number.powerOfTen)];
  }
  return digits / kPowersOfTen[static_cast<std::size_t>(-number.powerOfTen)];
}

}  // namespace

common::Extended parseNumber(std::string_view text) {
  Cursor cursor(text);
  return convert(scanNumber(cursor));
}

std::size_t numberLength(std::string_view text) {
  Cursor cursor(text);
  scanNumber(cursor);
  return cursor.position();
}

}  // namespace tirmo::tariff

// A value line is read in three steps. The scan takes the form of the number at the start of the
// text as it is written; the check holds it against the rules that make a value worth 0; only a
// form that passes is converted, by one piece of arithmetic, a product or a quotient rounded once
// in extended precision. So nothing here can fail. Where the scan stops is where the rest of the
// line begins, which the file checker shows (numberForm).
#include "tariff/parse_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

namespace tirmo::tariff {
namespace {

constexpr std::size_t kMaxMantissaDigits = 18;  // integer and fraction digits, leading zeros too
constexpr int kMaxExponentValue = 324;          // worth of the exponent's own digits
constexpr int kMaxPowerOfTen = 306;  // magnitude of the exponent less the fraction digits
constexpr std::uint32_t kMaxRadixValue = 0xFFFF;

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
  bool atDigit() const { return peek() >= '0' && peek() <= '9'; }
  // The run of decimal digits at the cursor, perhaps empty, of at most limit digits.
  std::string_view takeDigits(std::size_t limit = std::string_view::npos) {
    const std::size_t first = position_;
    while (atDigit() && position_ - first < limit)
      advance();
    return text_.substr(first, position_ - first);
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// Takes an optional "+" or "-"; true for "-".
bool takeSign(Cursor& cursor) {
  if (cursor.accept('-')) return true;
  cursor.accept('+');
  return false;
}

// A decimal number as written: sign, digits, "." and digits, an exponent letter, its sign and
// digits, each part possibly missing.
struct DecimalForm {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  bool nineteenthDigit = false;  // a digit follows the first 18
  bool exponentLetter = false;
  bool negativeExponent = false;
  std::string_view exponentDigits;

  std::size_t mantissaDigits() const { return integerDigits.size() + fractionDigits.size(); }
  // The worth of the exponent's digits, held at one above the limit once past it.
  int exponentValue() const {
    int value = 0;
    for (const char digit : exponentDigits)
      value = std::min(value * 10 + (digit - '0'), kMaxExponentValue + 1);
    return value;
  }
  int powerOfTen() const {
    return (negativeExponent ? -exponentValue() : exponentValue()) -
           static_cast<int>(fractionDigits.size());
  }
};

// The scan gives up, leaving the rest unread, at a 19th digit before the exponent and when neither
// part has a digit: no exponent can make such a form a number.
DecimalForm scanDecimal(Cursor& cursor) {
  DecimalForm form;
  form.negative = takeSign(cursor);
  form.integerDigits = cursor.takeDigits(kMaxMantissaDigits);
  if (!cursor.atDigit() && cursor.accept('.')) {
    form.fractionDigits = cursor.takeDigits(kMaxMantissaDigits - form.integerDigits.size());
  }
  form.nineteenthDigit = cursor.atDigit();
  if (form.nineteenthDigit || form.mantissaDigits() == 0) return form;
  form.exponentLetter = cursor.acceptEither('E', 'e') || cursor.acceptEither('D', 'd');
  if (form.exponentLetter) {
    form.negativeExponent = takeSign(cursor);
    form.exponentDigits = cursor.takeDigits();
  }
  return form;
}

// The five rules that make a decimal number worth 0, the first that applies.
NumberForm refusal(const DecimalForm& form) {
  if (form.mantissaDigits() == 0) return NumberForm::NoDigits;
  if (form.nineteenthDigit) return NumberForm::TooManyDigits;
  if (form.exponentLetter && form.exponentDigits.empty()) return NumberForm::ExponentWithoutDigits;
  if (form.exponentValue() > kMaxExponentValue) return NumberForm::ExponentTooLarge;
  if (std::abs(form.powerOfTen()) > kMaxPowerOfTen) return NumberForm::PowerOutOfRange;
  return NumberForm::Number;
}

// The worth of a digit of the & forms: 0..9, then the letters in either case as 10..35; 36 for
// every other character, which no radix accepts.
unsigned radixDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A') + 10;
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a') + 10;
  return 36;
}

// The digits after "&" in their radix; the scan gives up at the digit that takes them past 16
// bits.
struct RadixForm {
  bool anyDigit = false;
  std::uint32_t value = 0;
};

// A character after "&" that names no radix means octal and is left for the digits.
RadixForm scanRadix(Cursor& cursor) {
  unsigned radix = 8;
  if (cursor.acceptEither('H', 'h')) {
    radix = 16;
  } else if (cursor.acceptEither('O', 'o') || cursor.acceptEither('Q', 'q')) {
    radix = 8;
  } else if (cursor.acceptEither('B', 'b')) {
    radix = 2;
  }
  RadixForm form;
  for (unsigned digit = radixDigit(cursor.peek()); digit < radix;
       digit = radixDigit(cursor.peek())) {
    form.value = form.value * radix + digit;
    if (form.value > kMaxRadixValue) break;
    form.anyDigit = true;
    cursor.advance();
  }
  return form;
}

NumberForm refusal(const RadixForm& form) {
  if (form.value > kMaxRadixValue) return NumberForm::RadixTooLarge;
  return form.anyDigit ? NumberForm::Number : NumberForm::RadixWithoutDigits;
}

// 5^307, the last power the table's loop makes, has 714 bits.
constexpr std::size_t kPowerOfFiveLimbs = 23;
using Limbs = std::array<std::uint32_t, kPowerOfFiveLimbs>;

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

// The nearest extended value of a big integer scaled by 2^scale: its top 128 bits, with whether
// any bit below them is set, round as the whole would, since they hold more bits than are kept.
constexpr common::Extended nearestExtended(const Limbs& limbs, int scale) {
  std::size_t top = limbs.size() - 1;
  while (top > 0 && limbs[top] == 0)
    --top;
  const std::size_t length = top * 32 + static_cast<std::size_t>(std::bit_width(limbs[top]));
  const std::size_t dropped = length > 128 ? length - 128 : 0;
  const common::WideInteger magnitude{bitsFrom(limbs, dropped + 64), bitsFrom(limbs, dropped)};
  return common::Extended::nearest(false, magnitude, static_cast<int>(dropped) + scale,
                                   anyBitBelow(limbs, dropped));
}

// 10^k for k = 0..306, each the nearest extended value, ties to even: exact up to 10^27, whose
// odd part 5^27 still fits the 64-bit significand. Since 10^k = 5^k × 2^k, only 5^k is ever
// rounded; it is kept exactly as a big integer while the table is built, by the compiler, so that
// no start of the program spends its time on it.
constexpr auto kPowersOfTen = [] {
  std::array<common::Extended, kMaxPowerOfTen + 1> powers{};
  Limbs powerOfFive{1};
  for (int k = 0; k <= kMaxPowerOfTen; ++k) {
    powers[static_cast<std::size_t>(k)] = nearestExtended(powerOfFive, k);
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

common::Extended powerOfTen(int k) {
  return kPowersOfTen[static_cast<std::size_t>(k)];
}

// The digits of the integer and fraction parts as one exact integer, with the sign, times the
// power of ten.
common::Extended convert(const DecimalForm& form) {
  std::int64_t digits = 0;
  for (const std::string_view part : {form.integerDigits, form.fractionDigits}) {
    for (const char digit : part)
      digits = digits * 10 + (digit - '0');
  }
  const common::Extended integer = form.negative ? -digits : digits;
  const int power = form.powerOfTen();
  if (power >= 0) return integer * powerOfTen(power);
  return integer / powerOfTen(-power);
}

// The 16 bits read as a signed two's-complement number, so that &HFFFF is -1.
common::Extended convert(const RadixForm& form) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(form.value));
}

template <typename Form>
common::Extended checkedValue(const Form& form) {
  return refusal(form) == NumberForm::Number ? convert(form) : common::Extended{};
}

// The blanks, tabs and LFs before the number, then its form.
std::variant<RadixForm, DecimalForm> scanNumber(Cursor& cursor) {
  while (cursor.acceptEither(' ', '\t') || cursor.accept('\n'))
    continue;
  if (cursor.accept('&')) return scanRadix(cursor);
  return scanDecimal(cursor);
}

}  // namespace

common::Extended parseNumber(std::string_view text) {
  Cursor cursor(text);
  return std::visit([](const auto& form) { return checkedValue(form); }, scanNumber(cursor));
}

NumberScan numberForm(std::string_view text) {
  Cursor cursor(text);
  const NumberForm form =
      std::visit([](const auto& scanned) { return refusal(scanned); }, scanNumber(cursor));
  return {cursor.position(), form};
}

}  // namespace tirmo::tariff

#include "support/exact_model.h"

#include <mpfr.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <ios>
#include <limits>
#include <stdexcept>
#include <string>

#include "support/exact_tape.h"

namespace tirmo::testing::exact {

namespace {

// A precision and an exponent range. MPFR writes a number as 0.1b...b × 2^e, so its exponents are
// one above those of the IEEE form 1.b...b × 2^e; emin is the exponent of the smallest subnormal.
struct Format {
  mpfr_prec_t bits;
  mpfr_exp_t emin;
  mpfr_exp_t emax;
};

// Subnormals from 2^-16445, normals from 2^-16382, everything below 2^16384.
constexpr Format kExtended{64, -16444, 16384};
// The exponent of an extended significand's lowest bit is the biased exponent less this, and no
// lower than that of the smallest subnormal.
constexpr long kExtendedOffset = 16383 + 63;
constexpr long kExtendedLowest = 1 - kExtendedOffset;
// Subnormals from 2^-149, normals from 2^-126, everything below 2^128.
constexpr Format kBinary32{24, -148, 128};

class Number {
 public:
  explicit Number(const Format& format) : format_(format) {
    mpfr_init2(value_, format.bits);
    mpfr_set_zero(value_, 1);
  }
  Number(const Number& other) : Number(other.format_) { mpfr_set(value_, other.value_, MPFR_RNDN); }
  Number& operator=(const Number&) = delete;
  ~Number() { mpfr_clear(value_); }

  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }

 private:
  Format format_;
  mpfr_t value_;
};

// What compute forms, rounded once to nearest, ties to even, into format: compute rounds to the
// format's precision in MPFR's wide default exponent range, and its ternary value lets
// mpfr_check_range (overflow to infinity, underflow) and mpfr_subnormalize (fewer bits below the
// normal range) round the exact result again without rounding twice.
template <typename Compute>
Number rounded(const Format& format, Compute compute) {
  Number result(format);
  const int inexact = compute(result.get());
  const mpfr_exp_t wideMin = mpfr_get_emin();
  const mpfr_exp_t wideMax = mpfr_get_emax();
  mpfr_set_emin(format.emin);
  mpfr_set_emax(format.emax);
  const int ternary = mpfr_check_range(result.get(), inexact, MPFR_RNDN);
  mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
  mpfr_set_emin(wideMin);
  mpfr_set_emax(wideMax);
  return result;
}

Number extended(float value) {
  Number result(kExtended);
  mpfr_set_flt(result.get(), value, MPFR_RNDN);
  return result;
}

Number extended(std::int64_t value) {
  Number result(kExtended);
  mpfr_set_sj(result.get(), value, MPFR_RNDN);
  return result;
}

Number extended(const ExtendedBits& bits) {
  Number result(kExtended);
  mpfr_set_uj(result.get(), bits.significand, MPFR_RNDN);
  mpfr_mul_2si(result.get(), result.get(), std::max<long>(bits.biasedExponent, 1) - kExtendedOffset,
               MPFR_RNDN);
  if (bits.negative) mpfr_neg(result.get(), result.get(), MPFR_RNDN);
  return result;
}

// The fields of a value that is already an extended one.
ExtendedBits bitsOf(const Number& value) {
  ExtendedBits bits;
  bits.negative = mpfr_signbit(value.get()) != 0;
  if (mpfr_zero_p(value.get())) return bits;
  // MPFR's exponent is one above the IEEE one, which is -16382 for the smallest normals.
  const long exponent = mpfr_get_exp(value.get()) - 1;
  const long lowest = std::max(exponent - 63, kExtendedLowest);
  if (exponent >= kExtendedLowest + 63) {
    bits.biasedExponent = static_cast<std::uint16_t>(lowest + kExtendedOffset);
  }
  Number significand(kExtended);
  mpfr_abs(significand.get(), value.get(), MPFR_RNDN);
  mpfr_mul_2si(significand.get(), significand.get(), -lowest, MPFR_RNDN);
  bits.significand = mpfr_get_uj(significand.get(), MPFR_RNDN);
  return bits;
}

// A rounded extended result, or none for an infinity or not a number.
std::optional<ExtendedBits> finite(const Number& value) {
  if (!mpfr_number_p(value.get())) return std::nullopt;
  return bitsOf(value);
}

template <typename Operation>
Number extendedResult(Operation operation, const Number& left, const Number& right) {
  return rounded(kExtended, [&](mpfr_ptr result) {
    return operation(result, left.get(), right.get(), MPFR_RNDN);
  });
}

Number operator+(const Number& left, const Number& right) {
  return extendedResult(mpfr_add, left, right);
}
Number operator-(const Number& left, const Number& right) {
  return extendedResult(mpfr_sub, left, right);
}
Number operator*(const Number& left, const Number& right) {
  return extendedResult(mpfr_mul, left, right);
}
Number operator/(const Number& left, const Number& right) {
  return extendedResult(mpfr_div, left, right);
}

// 10^exponent rounded once to extended precision; exact up to 10^27, so certainly up to 10^18.
Number powerOfTen(unsigned long exponent) {
  return rounded(kExtended,
                 [&](mpfr_ptr result) { return mpfr_ui_pow_ui(result, 10, exponent, MPFR_RNDN); });
}

std::optional<float> stored(const Number& value) {
  const Number result = rounded(
      kBinary32, [&](mpfr_ptr rounding) { return mpfr_set(rounding, value.get(), MPFR_RNDN); });
  if (mpfr_inf_p(result.get())) return std::nullopt;
  return mpfr_get_flt(result.get(), MPFR_RNDN);
}

Number nearestInteger(const Number& value) {
  Number result(kExtended);
  mpfr_roundeven(result.get(), value.get());
  return result;
}

// An integral value as a T, or none when it lies outside T's range.
template <typename T>
std::optional<T> integerIn(const Number& integral) {
  if (mpfr_cmp_si(integral.get(), std::numeric_limits<T>::min()) < 0 ||
      mpfr_cmp_si(integral.get(), std::numeric_limits<T>::max()) > 0) {
    return std::nullopt;
  }
  return static_cast<T>(mpfr_get_si(integral.get(), MPFR_RNDN));
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The value of a digit of the radix forms: 0..9, then A..Z or a..z as 10..35; 36 for anything else.
int radixDigit(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 36;
}

// Reads a value line character by character; past its end it gives NUL, which no form accepts.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  char peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
  char take() {
    const char c = peek();
    ++position_;
    return c;
  }
  bool takeAny(std::string_view choices) {
    if (choices.find(peek()) == std::string_view::npos) return false;
    ++position_;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// After "&": the radix letter, the digits as a 16-bit number, then that number's two's complement.
ExtendedBits radixNumber(Scanner& scanner) {
  int radix = 8;
  if (scanner.takeAny("Hh")) {
    radix = 16;
  } else if (scanner.takeAny("OoQq")) {
    radix = 8;
  } else if (scanner.takeAny("Bb")) {
    radix = 2;
  }
  long value = 0;
  bool anyDigit = false;
  while (radixDigit(scanner.peek()) < radix) {
    value = value * radix + radixDigit(scanner.take());
    if (value > 65535) return {};
    anyDigit = true;
  }
  if (!anyDigit) return {};
  return bitsOf(extended(value > 32767 ? value - 65536 : value));
}

// digits × 10^power as a value line is worth; see scaledByPowerOfTen.
ExtendedBits scaled(std::int64_t digits, int power) {
  const Number integer = extended(digits);
  const auto magnitude = static_cast<unsigned long>(std::abs(power));
  const Number value =
      power >= 0 ? integer * powerOfTen(magnitude) : integer / powerOfTen(magnitude);
  return bitsOf(value);
}

ExtendedBits decimalNumber(Scanner& scanner) {
  const bool negative = scanner.peek() == '-';
  scanner.takeAny("+-");
  std::string digits;
  long fractionDigits = 0;
  while (isDigit(scanner.peek()))
    digits += scanner.take();
  if (scanner.takeAny(".")) {
    while (isDigit(scanner.peek())) {
      digits += scanner.take();
      ++fractionDigits;
    }
  }
  if (digits.empty() || digits.size() > 18) return {};
  long exponent = 0;
  if (scanner.takeAny("EeDd")) {
    const bool negativeExponent = scanner.peek() == '-';
    scanner.takeAny("+-");
    if (!isDigit(scanner.peek())) return {};
    // Any worth above 324 is refused alike; stopping at 1000 keeps long exponents in range.
    while (isDigit(scanner.peek()))
      exponent = std::min(exponent * 10 + (scanner.take() - '0'), 1000L);
    if (exponent > 324) return {};
    if (negativeExponent) exponent = -exponent;
  }
  const long scale = exponent - fractionDigits;
  if (scale < -306 || scale > 306) return {};

  // The sign belongs to the digit integer, and an integer has no negative zero: -0 is worth 0.
  const std::int64_t integer = std::stoll(digits);
  return scaled(negative ? -integer : integer, static_cast<int>(scale));
}

}  // namespace

ExtendedBits nearestExtended(std::string_view decimal) {
  return tape::taped(
      "nearestExtended",
      [&]() -> ExtendedBits {
        const std::string text(decimal);
        char* end = nullptr;
        const Number value = rounded(kExtended, [&](mpfr_ptr result) {
          return mpfr_strtofr(result, text.c_str(), &end, 10, MPFR_RNDN);
        });
        if (text.empty() || end != text.c_str() + text.size()) {
          throw std::invalid_argument("not a decimal number: \"" + text + "\"");
        }
        return bitsOf(value);
      },
      decimal);
}

ExtendedBits scaledByPowerOfTen(std::int64_t digits, int power) {
  return tape::taped(
      "scaledByPowerOfTen", [&]() -> ExtendedBits { return scaled(digits, power); }, digits, power);
}

ExtendedBits fromInteger(std::int64_t value) {
  return tape::taped(
      "fromInteger", [&]() -> ExtendedBits { return bitsOf(extended(value)); }, value);
}

ExtendedBits fromUnsigned(std::uint64_t value) {
  return tape::taped(
      "fromUnsigned",
      [&]() -> ExtendedBits {
        Number result(kExtended);
        mpfr_set_uj(result.get(), value, MPFR_RNDN);
        return bitsOf(result);
      },
      value);
}

ExtendedBits fromFloat(float value) {
  return tape::taped(
      "fromFloat", [&]() -> ExtendedBits { return bitsOf(extended(value)); }, value);
}

std::optional<ExtendedBits> sum(const ExtendedBits& a, const ExtendedBits& b) {
  return tape::taped(
      "sum", [&]() -> std::optional<ExtendedBits> { return finite(extended(a) + extended(b)); }, a,
      b);
}
std::optional<ExtendedBits> difference(const ExtendedBits& a, const ExtendedBits& b) {
  return tape::taped(
      "difference",
      [&]() -> std::optional<ExtendedBits> { return finite(extended(a) - extended(b)); }, a, b);
}
std::optional<ExtendedBits> product(const ExtendedBits& a, const ExtendedBits& b) {
  return tape::taped(
      "product", [&]() -> std::optional<ExtendedBits> { return finite(extended(a) * extended(b)); },
      a, b);
}
std::optional<ExtendedBits> quotient(const ExtendedBits& a, const ExtendedBits& b) {
  return tape::taped(
      "quotient",
      [&]() -> std::optional<ExtendedBits> { return finite(extended(a) / extended(b)); }, a, b);
}

std::optional<float> toFloat(const ExtendedBits& value) {
  return tape::taped(
      "toFloat", [&]() -> std::optional<float> { return stored(extended(value)); }, value);
}

namespace {
// The integer conversions differ only in their range; each keeps its own name on the tape, the
// name the replay asks by.
template <typename T>
std::optional<T> toInteger(const char* name, const ExtendedBits& value) {
  return tape::taped(
      name, [&]() -> std::optional<T> { return integerIn<T>(nearestInteger(extended(value))); },
      value);
}
}  // namespace

std::optional<std::int32_t> toInt32(const ExtendedBits& value) {
  return toInteger<std::int32_t>("toInt32", value);
}

std::optional<std::int16_t> toInt16(const ExtendedBits& value) {
  return toInteger<std::int16_t>("toInt16", value);
}

std::optional<float> localCharge(const tariff::TariffTable& tariffs,
                                 const charge::CallEntry& entry) {
  return tape::taped(
      "localCharge",
      [&]() -> std::optional<float> {
        const Number units = extended(tariffs.perUnitCharge) * extended(long{entry.duration});
        const Number calls = extended(long{entry.callCount}) * extended(tariffs.perCallCharge);
        return stored(units + calls);
      },
      tariffs, entry);
}

std::optional<float> longDistanceCharge(const tariff::TariffTable& tariffs,
                                        const charge::CallEntry& entry, int band) {
  return tape::taped(
      "longDistanceCharge",
      [&]() -> std::optional<float> {
        const auto index = static_cast<std::size_t>(band - 1);
        const Number firstRate = extended(tariffs.bandFirstRate.at(index));
        const Number laterRate = extended(tariffs.bandLaterRate.at(index));
        const Number duration = extended(long{entry.duration});
        const Number units = extended(tariffs.perUnitCharge) * duration;
        const Number calls = extended(long{entry.callCount}) * extended(tariffs.perCallCharge);
        if (entry.duration <= 10) return stored((units + calls) + firstRate * duration);
        const Number laterUnits = duration - extended(10L);
        return stored(((units + calls) + laterRate * laterUnits) + firstRate * extended(10L));
      },
      tariffs, entry, band);
}

std::optional<Split> split(float chargePennies) {
  return tape::taped(
      "split",
      [&]() -> std::optional<Split> {
        const Number charge = extended(chargePennies);
        const Number hundred = extended(100L);
        const Number marks = nearestInteger(charge / hundred);
        const auto storedMarks = integerIn<std::int32_t>(marks);
        if (!storedMarks) return std::nullopt;
        const Number pennies = nearestInteger(charge - hundred * marks);
        const auto storedPennies = integerIn<std::int16_t>(pennies);
        if (!storedPennies) return std::nullopt;
        if (*storedPennies >= 0) return Split{*storedMarks, *storedPennies};
        const auto borrowedMarks = integerIn<std::int32_t>(marks - extended(1L));
        const auto borrowedPennies = integerIn<std::int16_t>(pennies + hundred);
        if (!borrowedMarks || !borrowedPennies) return std::nullopt;
        return Split{*borrowedMarks, *borrowedPennies};
      },
      chargePennies);
}

ExtendedBits parseNumber(std::string_view text) {
  return tape::taped(
      "parseNumber",
      [&]() -> ExtendedBits {
        Scanner scanner(text);
        while (scanner.takeAny(" \t\n")) {
        }
        if (scanner.takeAny("&")) return radixNumber(scanner);
        return decimalNumber(scanner);
      },
      text);
}

std::string decimalText(std::int64_t value, int power, int significant, Rounding rounding) {
  return tape::taped(
      "decimalText",
      [&] {
        // A 64-bit value times a power of two is exact in 64 bits.
        Number number(Format{64, 0, 0});
        mpfr_set_si_2exp(number.get(), value, power, MPFR_RNDN);
        const mpfr_rnd_t direction = rounding == Rounding::Down ? MPFR_RNDD
                                     : rounding == Rounding::Up ? MPFR_RNDU
                                                                : MPFR_RNDN;
        mpfr_exp_t point = 0;
        char* written = mpfr_get_str(nullptr, &point, 10, static_cast<std::size_t>(significant),
                                     number.get(), direction);
        std::string text = written;
        mpfr_free_str(written);
        const auto digitCount = static_cast<long>(text.size()) - (text[0] == '-' ? 1 : 0);
        return text + "E" + std::to_string(point - digitCount);
      },
      value, power, significant, static_cast<int>(rounding));
}

common::WideInteger wideProduct(std::uint64_t a, std::uint64_t b) {
  return tape::taped(
      "wideProduct",
      [&] {
        // 128 bits hold every product of two 64-bit numbers exactly, and its two halves.
        constexpr Format kWide{128, 0, 0};
        Number product(kWide);
        Number factor(kWide);
        mpfr_set_uj(product.get(), a, MPFR_RNDN);
        mpfr_set_uj(factor.get(), b, MPFR_RNDN);
        mpfr_mul(product.get(), product.get(), factor.get(), MPFR_RNDN);
        Number high(kWide);
        mpfr_div_2ui(high.get(), product.get(), 64, MPFR_RNDN);
        const std::uint64_t highHalf = mpfr_get_uj(high.get(), MPFR_RNDZ);
        mpfr_set_uj_2exp(high.get(), highHalf, 64, MPFR_RNDN);
        mpfr_sub(product.get(), product.get(), high.get(), MPFR_RNDN);
        return common::WideInteger{highHalf, mpfr_get_uj(product.get(), MPFR_RNDN)};
      },
      a, b);
}

}  // namespace tirmo::testing::exact

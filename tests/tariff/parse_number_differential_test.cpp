// Random value lines through parseNumber and the stores of a number field (a 32-bit float, or
// ignoredValue's 32-bit integer), against the exact model, bit for bit, failures included. The
// lines are decimals of up to 22 digits with exponents around the limits, the float and extended
// ties and their neighbours, halves around the integer limits, radix forms and junk.
//
// The run draws 100,000 lines from a fixed seed; for a thorough check run
//   TIRMO_DIFFERENTIAL_CASES=10000000 build/release/tests/tariff_tests
// and TIRMO_DIFFERENTIAL_SEED=<n> draws other lines.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "common/extended.h"
#include "support/exact_model.h"
#include "support/outcome.h"
#include "support/random_cases.h"
#include "tariff/parse_number.h"

namespace tirmo::tariff {
namespace {

namespace exact = testing::exact;
using testing::outcome;
using testing::RandomCases;

template <std::size_t N>
std::string_view pick(RandomCases& random, const std::array<std::string_view, N>& choices) {
  return choices[static_cast<std::size_t>(random.between(0, N - 1))];
}

std::string digits(RandomCases& random, std::int64_t count) {
  std::string text;
  for (std::int64_t i = 0; i < count; ++i)
    text += static_cast<char>('0' + random.between(0, 9));
  return text;
}

std::string blanks(RandomCases& random) {
  std::string text;
  const std::int64_t count = random.oneIn(2) ? 0 : random.between(1, 3);
  for (std::int64_t i = 0; i < count; ++i)
    text += pick(random,
                 std::array<std::string_view, 4>{" ", "\t", "\n", random.oneIn(10) ? "\r" : " "});
  return text;
}

std::string tail(RandomCases& random) {
  return std::string(pick(random, std::array<std::string_view, 10>{"", "", "", " euro", "x", ",5",
                                                                   ".5", "e", "E+", "\r\n"}));
}

// Digits and point, with an exponent that puts the net power of ten near the limits ±306 as often
// as near 0.
std::string decimal(RandomCases& random) {
  std::string text = blanks(random);
  text += pick(random, std::array<std::string_view, 8>{"", "", "", "+", "-", "-", "+-", "- "});
  const std::int64_t count = random.oneIn(8) ? random.between(19, 22) : random.between(0, 18);
  const std::int64_t fraction = random.oneIn(3) ? 0 : random.between(0, count);
  std::string mantissa = digits(random, count);
  const std::int64_t zeros = random.oneIn(4) ? random.between(0, count) : 0;
  mantissa.replace(0, static_cast<std::size_t>(zeros), static_cast<std::size_t>(zeros), '0');
  text += mantissa.substr(0, static_cast<std::size_t>(count - fraction));
  if (fraction > 0 || random.oneIn(6)) text += ".";
  text += mantissa.substr(static_cast<std::size_t>(count - fraction));
  if (!random.oneIn(3)) {
    text += pick(random, std::array<std::string_view, 4>{"E", "e", "D", "d"});
    std::int64_t power;
    switch (random.between(0, 2)) {
      case 0:
        power = random.between(-40, 40);
        break;
      case 1:
        power = random.between(-306, 306);
        break;
      default:
        power = (random.oneIn(2) ? 306 : -306) + random.between(-3, 3);
    }
    std::int64_t exponent = power + fraction;
    if (random.oneIn(20))
      exponent = random.oneIn(2) ? random.between(322, 327) : -random.between(322, 327);
    text += exponent < 0 ? "-" : pick(random, std::array<std::string_view, 2>{"", "+"});
    if (random.oneIn(6)) text += std::string(static_cast<std::size_t>(random.between(1, 25)), '0');
    if (!random.oneIn(30)) text += std::to_string(exponent < 0 ? -exponent : exponent);
  }
  return text + tail(random);
}

// A decimal of up to 18 significant digits at or beside a value that the float store must round
// as a tie: the midpoint of two neighbouring floats, from the subnormals to the midpoint above
// the largest float, written to nearest, below or above.
std::string floatTie(RandomCases& random) {
  // (2^24 + odd) × 2^scale lies halfway in the binade of 2^(scale + 24), odd × 2^-150 among
  // the subnormals; the top one is halfway between the largest float and 2^128.
  std::int64_t odd = 2 * random.between(0, (1 << 23) - 1) + 1;
  std::int64_t scale = random.between(-150, 103);
  if (random.oneIn(8)) {
    scale = -150;
  } else {
    odd += 1 << 24;
    if (random.oneIn(16)) {
      odd = (1 << 25) - 1;
      scale = 103;
    }
  }
  const bool negative = random.oneIn(4);
  const auto significant = static_cast<int>(random.oneIn(2) ? 18 : random.between(1, 18));
  const auto direction = static_cast<int>(random.between(0, 2));
  return exact::decimalText(negative ? -odd : odd, static_cast<int>(scale), significant,
                            static_cast<exact::Rounding>(direction));
}

// t × 10^k for k of 2..27, where 10^k is exact: t × 5^k is an odd number of 65 bits, so the
// product is a tie of the extended rounding; its neighbours t ± 1 lie just beside one.
std::string extendedTie(RandomCases& random) {
  const auto power = static_cast<int>(random.between(2, 27));
  const long double fives = std::pow(5.0L, power);
  const auto low = static_cast<std::int64_t>(std::ceil(std::ldexp(1.0L, 64) / fives));
  const auto high = std::min<std::int64_t>(static_cast<std::int64_t>(std::ldexp(1.0L, 65) / fives),
                                           999999999999999999);
  const std::int64_t odd = random.between(low, high) | 1;
  const std::int64_t multiple = odd + random.between(-1, 1);
  return (random.oneIn(4) ? "-" : "") + std::to_string(multiple) + "E" + std::to_string(power);
}

// Halves for ignoredValue's rounding, near 0 and near the ends of the 32-bit range.
std::string half(RandomCases& random) {
  const std::int64_t near = std::array<std::int64_t, 3>{
      0, 2147483647, -2147483648}[static_cast<std::size_t>(random.between(0, 2))];
  return std::to_string(near + random.between(-3, 3)) + ".5";
}

std::string radix(RandomCases& random) {
  std::string text = blanks(random);
  if (random.oneIn(10)) text += pick(random, std::array<std::string_view, 2>{"-", "+"});
  text += "&";
  text += pick(random, std::array<std::string_view, 12>{"H", "h", "O", "o", "Q", "q", "B", "b", "",
                                                        "", "X", " "});
  constexpr std::string_view kDigits =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const std::int64_t alphabet =
      std::array<std::int64_t, 4>{2, 8, 16, 62}[static_cast<std::size_t>(random.between(0, 3))];
  if (random.oneIn(4)) text += std::string(static_cast<std::size_t>(random.between(1, 6)), '0');
  const std::int64_t count = random.between(0, 8);
  for (std::int64_t i = 0; i < count; ++i)
    text += kDigits[static_cast<std::size_t>(random.between(0, alphabet - 1))];
  return text + tail(random);
}

std::string junk(RandomCases& random) {
  constexpr std::string_view kCharacters = "0123456789.+-eEdD&HhBbOoQq ,\t\n\r\x84\x1a";
  std::string text;
  const std::int64_t count = random.between(0, 10);
  for (std::int64_t i = 0; i < count; ++i)
    text += kCharacters[static_cast<std::size_t>(random.between(0, kCharacters.size() - 1))];
  return text;
}

std::string randomLine(RandomCases& random) {
  switch (random.between(0, 9)) {
    case 0:
    case 1:
      return floatTie(random);
    case 2:
      return extendedTie(random);
    case 3:
      return half(random);
    case 4:
      return radix(random);
    case 5:
      return junk(random);
    default:
      return decimal(random);
  }
}

std::string escaped(std::string_view text) {
  std::string result = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
      result += c;
    } else {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      result += code;
    }
  }
  return result + "\"";
}

std::string describe(const exact::ExtendedBits& value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

template <typename T>
std::string describe(const std::optional<T>& value) {
  if (!value) return "Overflow";
  std::ostringstream text;
  text << std::hexfloat << *value;
  return text.str();
}

bool sameFloat(const std::optional<float>& ours, const std::optional<float>& model) {
  if (!ours || !model) return !ours && !model;
  return std::bit_cast<std::uint32_t>(*ours) == std::bit_cast<std::uint32_t>(*model);
}

TEST(ParseNumberDifferential, ValueLinesAndTheirStoresMatchTheExactModel) {
  RandomCases random;
  for (std::uint64_t caseNumber = 0; caseNumber < random.count(); ++caseNumber) {
    const std::string line = randomLine(random);
    const common::Extended ours = parseNumber(line);
    const exact::ExtendedBits model = exact::parseNumber(line);
    if (exact::bitsOf(ours) != model) {
      random.mismatch(caseNumber, "parseNumber(" + escaped(line) + "): tirmo " +
                                      describe(exact::bitsOf(ours)) + ", model " + describe(model));
      continue;
    }
    const auto oursFloat = outcome([&] { return common::storeFloat(ours); });
    const auto modelFloat = exact::toFloat(model);
    if (!sameFloat(oursFloat, modelFloat)) {
      random.mismatch(caseNumber, "float field from " + escaped(line) + ": tirmo " +
                                      describe(oursFloat) + ", model " + describe(modelFloat));
    }
    const auto oursInteger = outcome([&] { return common::roundToInt32(ours); });
    const auto modelInteger = exact::toInt32(model);
    if (oursInteger != modelInteger) {
      random.mismatch(caseNumber, "ignoredValue from " + escaped(line) + ": tirmo " +
                                      describe(oursInteger) + ", model " + describe(modelInteger));
    }
  }
  EXPECT_EQ(random.mismatches(), 0u) << random.summary();
}

}  // namespace
}  // namespace tirmo::tariff

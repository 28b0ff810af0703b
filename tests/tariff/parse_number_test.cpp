#include "tariff/parse_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "common/cp437.h"
#include "support/exact_model.h"

namespace tirmo::tariff {
namespace {

using testing::exact::nearestExtended;
using testing::exact::scaledByPowerOfTen;

void expectSame(common::Extended actual, const testing::exact::ExtendedBits& expected,
                const std::string& text) {
  EXPECT_EQ(testing::exact::bitsOf(actual), expected) << "parseNumber(\"" << text << "\")";
}

struct ValueLine {
  std::string text;
  std::string value;  // decimal, as MPFR reads it
};

TEST(ParseNumber, ValueLines) {
  const std::vector<ValueLine> cases = {
      {" \t 25", "25"},
      {"\n\t 25", "25"},
      {"+25", "25"},
      {"-1.5", "-1.5"},
      {".5", "0.5"},
      {"5.", "5"},
      {common::cp437::fromUtf8("12.3 penniä"), "12.3"},
      {"1,5", "1"},
      {"1.5E2", "150"},
      {"1.5e+2", "150"},
      {"25D1", "250"},
      {"25d-1", "2.5"},
      {"5.E1", "50"},
      {"2E-1", "0.2"},
      {"1.5E2.5", "150"},
      {"25E", "0"},
      {"25e", "0"},
      {"25d", "0"},
      {"25E+", "0"},
      {"25euro", "0"},
      {"25 euro", "25"},
      {"- 5", "0"},
      {"+-5", "0"},
      {"abc", "0"},
      {"", "0"},
      {".", "0"},
      {".E1", "0"},
      {"-0", "0"},
      {"&H1F", "31"},
      {"&h1f", "31"},
      {" \t&H1F", "31"},
      {"&O17", "15"},
      {"&Q17", "15"},
      {"&q17", "15"},
      {"&17", "15"},
      {"&B101", "5"},
      {"&b101", "5"},
      {"&18", "1"},
      {"&9", "0"},
      {"&", "0"},
      {"&H", "0"},
      {"&HG", "0"},
      {"&B2", "0"},
      {"&HFFFF", "-1"},
      {"&H8000", "-32768"},
      {"&177777", "-1"},
      {"&H10000", "0"},
      {"&H0000FFFF", "-1"},
      {"-&H10", "0"},
      {"123456789012345678", "123456789012345678"},
      {"-0.12345678901234567", "-0.12345678901234567"},
      {"1234567890.12345678", "1234567890.12345678"},
      {"0000000000000000.01", "0.01"},
      {"1234567890123456789", "0"},
      {"0123456789012345678", "0"},
      {"0.000000000000000001", "0"},
      {"1E306", "1e306"},
      {"-1E306", "-1e306"},
      {"0.00000000000000001E323", "1e306"},
      {"1E0000000000000000000000306", "1e306"},
      {"1E307", "0"},
      {"5E307", "0"},
      {"1E324", "0"},
      {"1E400", "0"},
      {"1E-307", "0"},
      {"1E-325", "0"},
      {"1E99999999999999999999999", "0"},
  };
  for (const auto& [text, value] : cases) {
    expectSame(parseNumber(text), nearestExtended(value), text);
  }
}

// Where the number ends, the point after which the rest of a value line is ignored: blanks before
// it count, a refused form ends where the scan gave it up; and the rule that refused it, if any.
TEST(ParseNumber, LengthAndFormOfTheNumberRead) {
  using enum NumberForm;
  const std::vector<std::tuple<std::string, std::size_t, NumberForm>> cases = {
      {"25", 2, Number},
      {" \t25 euro", 4, Number},
      {"12,5", 2, Number},
      {"2O", 1, Number},
      {"1.5E2x", 5, Number},
      {".5.", 2, Number},
      {"5.", 2, Number},
      {"-1E-50", 6, Number},
      {"1E-40", 5, Number},
      {"-0E5", 4, Number},
      {"&H1Fz", 4, Number},
      {"&18", 2, Number},
      {"abc", 0, NoDigits},
      {"", 0, NoDigits},
      {"- 5", 1, NoDigits},
      {"+-5", 1, NoDigits},
      {std::string(19, '1'), 18, TooManyDigits},
      {"25E", 3, ExponentWithoutDigits},
      {"25euro", 3, ExponentWithoutDigits},
      {"1E400", 5, ExponentTooLarge},
      {"5E307", 5, PowerOutOfRange},
      {"1E-307", 6, PowerOutOfRange},
      {"&Z", 1, RadixWithoutDigits},
      {"&H10000", 6, RadixTooLarge},
  };
  for (const auto& [text, length, form] : cases) {
    const NumberScan scan = numberForm(text);
    EXPECT_EQ(scan.length, length) << text;
    EXPECT_EQ(scan.form, form) << text;
  }
}

// Every power of ten the form allows, with mantissas that need all of the 64 bits and none, scaled
// up and down: each must be the one rounding of the exact digits by the rounded power.
TEST(ParseNumber, ScalesByEveryPowerOfTenWithOneRounding) {
  const std::vector<std::int64_t> mantissas = {1, 5, 123456789012345678, 999999999999999999,
                                               -314159265358979323};
  for (const std::int64_t mantissa : mantissas) {
    for (int power = -306; power <= 306; ++power) {
      const std::string text = std::to_string(mantissa) + "E" + std::to_string(power);
      expectSame(parseNumber(text), scaledByPowerOfTen(mantissa, power), text);
    }
  }
}

}  // namespace
}  // namespace tirmo::tariff

#include "tariff/parse_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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
// it count, a refused form ends where the scan gave it up.
TEST(ParseNumber, LengthOfTheNumberRead) {
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"25", 2},     {" \t25 euro", 4}, {"12,5", 2},   {"2O", 1},
      {"1.5E2x", 5}, {"25E", 3},        {"25euro", 3}, {"&H1Fz", 4},
      {"&18", 2},    {"abc", 0},        {"", 0},       {"- 5", 1},
      {"+-5", 1},    {".5.", 2},        {"5.", 2},     {std::string(19, '1'), 18},
  };
  for (const auto& [text, length] : cases)
    EXPECT_EQ(numberLength(text), length) << text;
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

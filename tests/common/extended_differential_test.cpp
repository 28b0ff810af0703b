// Extended operation by operation, bit for bit and failures included, against the exact model on
// every platform and, where long double is the x87 80-bit format, against the processor's own
// arithmetic as well. Each operation first takes every pair (or every one) of a table of hard
// values: the ends of the extended range, the edges of the float and integer stores, ties and
// their neighbours. Then random operands, drawn so that ties, carries out of the significand,
// cancellations and results at the ends of the ranges come often.
//
// The run draws 100,000 random cases of each operation from a fixed seed; for a thorough check run
//   TIRMO_DIFFERENTIAL_CASES=10000000 build/release/tests/common_tests --gtest_filter='Extended*'
// and TIRMO_DIFFERENTIAL_SEED=<n> draws other cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/extended.h"
#include "support/exact_model.h"
#include "support/outcome.h"
#include "support/random_cases.h"

// The x87 80-bit format is the only one with a 64-bit significand and this exponent range.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define TIRMO_TEST_X87 1
#endif

namespace tirmo::common {
namespace {

namespace exact = testing::exact;
using exact::ExtendedBits;
using testing::outcome;
using testing::RandomCases;

constexpr std::uint16_t kBias = 16383;
constexpr std::uint16_t kLargestBiased = 32766;
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

Extended ours(const ExtendedBits& bits) {
  return Extended::fromFields(bits.negative, bits.biasedExponent, bits.significand);
}

#ifdef TIRMO_TEST_X87
// In memory the x87 format is the significand, then sign and exponent in two bytes.
long double onHardware(const ExtendedBits& bits) {
  unsigned char bytes[sizeof(long double)] = {};
  const auto top = static_cast<std::uint16_t>((bits.negative ? 0x8000U : 0U) | bits.biasedExponent);
  std::memcpy(bytes, &bits.significand, 8);
  std::memcpy(bytes + 8, &top, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

std::optional<ExtendedBits> fromHardware(long double value) {
  if (!std::isfinite(value)) return std::nullopt;
  ExtendedBits bits;
  std::uint16_t top;
  std::memcpy(&bits.significand, &value, 8);
  std::memcpy(&top, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
  bits.negative = (top & 0x8000U) != 0;
  bits.biasedExponent = static_cast<std::uint16_t>(top & 0x7FFFU);
  return bits;
}

// The conversion to an integer as the processor's arithmetic does it: the nearest integer in the
// rounding mode in force, round to nearest, then the range test.
template <typename T>
std::optional<T> hardwareInteger(long double value) {
  const long double rounded = std::nearbyint(value);
  if (!(rounded >= static_cast<long double>(std::numeric_limits<T>::min()) &&
        rounded <= static_cast<long double>(std::numeric_limits<T>::max()))) {
    return std::nullopt;
  }
  return static_cast<T>(rounded);
}
#endif

std::optional<ExtendedBits> answer(const std::optional<Extended>& value) {
  if (!value) return std::nullopt;
  return exact::bitsOf(*value);
}

std::optional<std::uint32_t> answer(const std::optional<float>& value) {
  if (!value) return std::nullopt;
  return std::bit_cast<std::uint32_t>(*value);
}

template <typename T>
std::string describe(const std::optional<T>& value) {
  if (!value) return "Overflow";
  std::ostringstream text;
  if constexpr (std::is_same_v<T, std::uint32_t>) {
    text << "float 0x" << std::hex << *value << " (" << std::hexfloat
         << std::bit_cast<float>(*value) << ")";
  } else {
    text << *value;
  }
  return text.str();
}

// One case: tirmo against the model, and against the processor where it was asked.
template <typename T>
void compare(RandomCases& random, std::uint64_t caseNumber,
             const std::function<std::string()>& what, const std::optional<T>& tirmo,
             const std::optional<T>& model, const std::optional<std::optional<T>>& hardware) {
  if (tirmo != model) {
    random.mismatch(caseNumber,
                    what() + ": tirmo " + describe(tirmo) + ", model " + describe(model));
  }
  if (hardware && tirmo != *hardware) {
    random.mismatch(caseNumber,
                    what() + ": tirmo " + describe(tirmo) + ", x87 " + describe(*hardware));
  }
}

std::string text(const ExtendedBits& bits) {
  std::ostringstream out;
  out << bits;
  return out.str();
}

// A significand of w bits of value, all at the top, so that sums and products of such operands
// are often exact or exactly halfway.
std::uint64_t shortSignificand(RandomCases& random) {
  const auto width = static_cast<int>(random.between(1, 40));
  const std::uint64_t odd = (random.bits64() | 1U) & (kAllOnes >> (64 - width));
  return odd << (64 - std::bit_width(odd));
}

std::uint64_t randomSignificand(RandomCases& random) {
  const std::uint64_t any = random.bits64();
  switch (random.between(0, 6)) {
    case 0:
      return kAllOnes;  // any rounding up carries out of the significand
    case 1:
      return kTop;
    case 2:
      // A power of two and one lower bit: aligned below another operand, the lower bit is the
      // one that decides a tie, or falls off the bottom of a wide sum.
      return kTop | std::uint64_t{1} << (random.oneIn(2) ? 0 : random.between(0, 62));
    case 3:
      return shortSignificand(random);
    case 4:
      // The 24 bits of a float, then exactly half of its last place, or a unit either side.
      return ((any & 0xFFFFFF00'00000000) | std::uint64_t{1} << 39) +
             static_cast<std::uint64_t>(random.between(-1, 1));
    default:
      return any;
  }
}

std::uint16_t randomBiasedExponent(RandomCases& random) {
  switch (random.between(0, 6)) {
    case 0:
      return 0;  // zero and the subnormals
    case 1:
      return static_cast<std::uint16_t>(random.between(1, 70));  // the smallest normals
    case 2:
      return static_cast<std::uint16_t>(random.between(kLargestBiased - 70, kLargestBiased));
    case 3:
      return static_cast<std::uint16_t>(kBias + random.between(-70, 70));  // everyday numbers
    case 4:
      // From below the smallest subnormal float to above the largest float.
      return static_cast<std::uint16_t>(kBias + random.between(-160, 130));
    default:
      return static_cast<std::uint16_t>(random.between(0, kLargestBiased));
  }
}

// The integer bit is set exactly for the normal values; a subnormal operand is 0 one time in 8.
ExtendedBits canonical(bool negative, std::int64_t biasedExponent, std::uint64_t significand) {
  const auto biased =
      static_cast<std::uint16_t>(std::clamp<std::int64_t>(biasedExponent, 0, kLargestBiased));
  return {negative, biased, biased == 0 ? significand & ~kTop : significand | kTop};
}

ExtendedBits randomOperand(RandomCases& random) {
  const bool negative = random.oneIn(2);
  const std::uint16_t biased = randomBiasedExponent(random);
  const ExtendedBits bits = canonical(negative, biased, randomSignificand(random));
  if (bits.biasedExponent == 0 && random.oneIn(8)) return {bits.negative, 0, 0};
  return bits;
}

enum class Kind { Sum, Difference, Product, Quotient };

// Sums need the second operand's bits near the first's; products and quotients need exponents
// that put the result at the ends of the range. Half the partners are drawn that way.
ExtendedBits partner(RandomCases& random, Kind kind, const ExtendedBits& a) {
  ExtendedBits b = randomOperand(random);
  if (random.oneIn(2)) return b;
  const std::int64_t biased = a.biasedExponent;
  switch (kind) {
    case Kind::Sum:
    case Kind::Difference:
      if (random.oneIn(4)) {  // cancels, or nearly
        const bool cancelling = kind == Kind::Sum ? !a.negative : a.negative;
        return canonical(cancelling, biased,
                         a.significand + static_cast<std::uint64_t>(random.between(-2, 2)));
      }
      // Around 64 places lower, the second operand's lowest bits fall off the bottom.
      return canonical(b.negative,
                       biased - (random.oneIn(2) ? random.between(62, 66) : random.between(-2, 70)),
                       b.significand);
    case Kind::Product:
    case Kind::Quotient: {
      // The result's biased exponent lands near 0 (subnormals) or the largest.
      const std::int64_t target = (random.oneIn(2) ? 0 : kLargestBiased) + random.between(-3, 3);
      const std::int64_t other =
          kind == Kind::Product ? target - biased + kBias : biased - target + kBias;
      return canonical(b.negative, other, b.significand);
    }
  }
  return b;
}

template <typename T>
T apply(Kind kind, T a, T b) {
  switch (kind) {
    case Kind::Sum:
      return a + b;
    case Kind::Difference:
      return a - b;
    case Kind::Product:
      return a * b;
    case Kind::Quotient:
      return a / b;
  }
  return a;
}

std::optional<ExtendedBits> model(Kind kind, const ExtendedBits& a, const ExtendedBits& b) {
  switch (kind) {
    case Kind::Sum:
      return exact::sum(a, b);
    case Kind::Difference:
      return exact::difference(a, b);
    case Kind::Product:
      return exact::product(a, b);
    case Kind::Quotient:
      return exact::quotient(a, b);
  }
  return std::nullopt;
}

// Each value of the table with both signs.
std::vector<ExtendedBits> withBothSigns(const std::vector<ExtendedBits>& values) {
  std::vector<ExtendedBits> both;
  for (const ExtendedBits& value : values) {
    both.push_back(value);
    both.push_back({!value.negative, value.biasedExponent, value.significand});
  }
  return both;
}

// The hard values: the ends of the extended range, the ends of the float range and the ties of
// its store there, and halves at the edges of the 16- and 32-bit integers.
const std::vector<ExtendedBits>& hardValues() {
  static const std::vector<ExtendedBits> values = [] {
    const auto integer = [](std::int64_t value) { return exact::fromInteger(value); };
    const auto half = [](std::int64_t value) {  // value + 1/2, exactly
      return *exact::sum(exact::fromInteger(value), ExtendedBits{false, kBias - 1, kTop});
    };
    return withBothSigns({
        {false, 0, 0},              // zero
        {false, 0, 1},              // the smallest subnormal
        {false, 0, kAllOnes >> 1},  // the largest subnormal
        {false, 1, kTop},           // the smallest normal
        {false, 1, kAllOnes},
        {false, kLargestBiased, kTop},
        {false, kLargestBiased, kAllOnes},  // the largest finite value
        {false, kBias, kTop},               // 1
        {false, kBias, kTop + 1},           // 1 and one unit in the last place
        {false, kBias - 1, kAllOnes},       // just below 1
        {false, kBias - 64, kTop | 1},      // 1 less this is a tie but for the bit beyond the 128
        {false, kBias - 65, kTop | 1},
        {false, kBias, kTop | kTop >> 1},           // 1.5
        {false, kBias + 63, kAllOnes},              // 2^64 - 1
        {false, kBias - 149, kTop},                 // the smallest subnormal float
        {false, kBias - 150, kTop},                 // half of it: a tie, to 0
        {false, kBias - 150, kTop | kTop >> 1},     // three halves of it
        {false, kBias - 127, kAllOnes << 41},       // the largest subnormal float
        {false, kBias - 126, kTop},                 // the smallest normal float
        {false, kBias - 127, kAllOnes},             // rounds up to the smallest normal float
        {false, kBias + 127, 0xFFFFFF00'00000000},  // the largest float
        {false, kBias + 127, 0xFFFFFF7F'FFFFFFFF},  // still rounds to it
        {false, kBias + 127, 0xFFFFFF80'00000000},  // halfway to 2^128: overflows
        {false, kBias + 128, kTop},                 // 2^128
        {false, kBias + 23, 0xFFFFFF80'00000000},   // 2^24 - 1/2: a float tie, to even 2^24
        integer(10),
        integer(100),
        integer(32767),
        integer(32768),
        integer(65535),
        integer(2147483647),
        integer(2147483648),
        integer(4294967295),
        half(0),
        half(1),
        half(2),
        half(32766),
        half(32767),
        half(2147483646),
        half(2147483647),
    });
  }();
  return values;
}

class BinaryOperations : public ::testing::TestWithParam<Kind> {};

TEST_P(BinaryOperations, MatchTheModelAndTheProcessor) {
  const Kind kind = GetParam();
  RandomCases random;
  std::uint64_t caseNumber = 0;
  const auto check = [&](const ExtendedBits& a, const ExtendedBits& b) {
    const auto tirmo = answer(outcome([&] { return apply(kind, ours(a), ours(b)); }));
    std::optional<std::optional<ExtendedBits>> hardware;
#ifdef TIRMO_TEST_X87
    hardware = fromHardware(apply(kind, onHardware(a), onHardware(b)));
#endif
    compare(
        random, caseNumber++, [&] { return text(a) + " and " + text(b); }, tirmo, model(kind, a, b),
        hardware);
  };
  for (const ExtendedBits& a : hardValues()) {
    for (const ExtendedBits& b : hardValues())
      check(a, b);
  }
  for (std::uint64_t i = 0; i < random.count(); ++i) {
    const ExtendedBits a = randomOperand(random);
    check(a, partner(random, kind, a));
  }
  EXPECT_EQ(random.mismatches(), 0u) << random.summary();
}

std::string nameOf(const ::testing::TestParamInfo<Kind>& kind) {
  constexpr std::array<const char*, 4> kNames{"Sums", "Differences", "Products", "Quotients"};
  return kNames[static_cast<std::size_t>(kind.param)];
}

INSTANTIATE_TEST_SUITE_P(ExtendedDifferential, BinaryOperations,
                         ::testing::Values(Kind::Sum, Kind::Difference, Kind::Product,
                                           Kind::Quotient),
                         nameOf);

// Every stored form of a value: the float and the two integers.
TEST(ExtendedDifferential, StoresMatchTheModelAndTheProcessor) {
  RandomCases random;
  std::uint64_t caseNumber = 0;
  const auto check = [&](const ExtendedBits& value) {
    const Extended tirmo = ours(value);
    const auto name = [&](const char* store) {
      return [&, store] { return std::string(store) + " of " + text(value); };
    };
    std::optional<std::optional<std::uint32_t>> hardwareFloat;
    std::optional<std::optional<std::int32_t>> hardwareInt32;
    std::optional<std::optional<std::int16_t>> hardwareInt16;
#ifdef TIRMO_TEST_X87
    const long double onX87 = onHardware(value);
    const auto stored = static_cast<float>(onX87);
    hardwareFloat = std::isfinite(stored) ? answer(std::optional{stored}) : std::nullopt;
    hardwareInt32 = hardwareInteger<std::int32_t>(onX87);
    hardwareInt16 = hardwareInteger<std::int16_t>(onX87);
#endif
    compare(random, caseNumber, name("float"), answer(outcome([&] { return storeFloat(tirmo); })),
            answer(exact::toFloat(value)), hardwareFloat);
    compare(random, caseNumber, name("int32"), outcome([&] { return roundToInt32(tirmo); }),
            exact::toInt32(value), hardwareInt32);
    compare(random, caseNumber++, name("int16"), outcome([&] { return roundToInt16(tirmo); }),
            exact::toInt16(value), hardwareInt16);
  };
  for (const ExtendedBits& value : hardValues())
    check(value);
  for (std::uint64_t i = 0; i < random.count(); ++i)
    check(randomOperand(random));
  EXPECT_EQ(random.mismatches(), 0u) << random.summary();
}

// The values that enter exactly: integers of up to 64 bits, either signed or not, and floats,
// every one of them finite; a float that is not has no extended value.
TEST(ExtendedDifferential, IntegersAndFloatsEnterExactly) {
  RandomCases random;
  std::uint64_t caseNumber = 0;
  const auto checkInteger = [&](std::uint64_t bits) {
    const auto asSigned = static_cast<std::int64_t>(bits);
    std::optional<std::optional<ExtendedBits>> hardwareSigned, hardwareUnsigned;
#ifdef TIRMO_TEST_X87
    hardwareSigned = fromHardware(static_cast<long double>(asSigned));
    hardwareUnsigned = fromHardware(static_cast<long double>(bits));
#endif
    compare(
        random, caseNumber, [&] { return std::to_string(asSigned); },
        answer(outcome([&] { return Extended{asSigned}; })),
        std::optional{exact::fromInteger(asSigned)}, hardwareSigned);
    compare(
        random, caseNumber++, [&] { return std::to_string(bits); },
        answer(outcome([&] { return Extended{bits}; })), std::optional{exact::fromUnsigned(bits)},
        hardwareUnsigned);
  };
  const auto checkFloat = [&](std::uint32_t bits) {
    const auto value = std::bit_cast<float>(bits);
    std::optional<std::optional<ExtendedBits>> hardware;
#ifdef TIRMO_TEST_X87
    hardware = fromHardware(static_cast<long double>(value));
#endif
    const auto model = std::isfinite(value) ? std::optional{exact::fromFloat(value)} : std::nullopt;
    compare(
        random, caseNumber++, [&] { return describe(std::optional{bits}); },
        answer(outcome([&] { return Extended{value}; })), model, hardware);
  };
  // The edges of 16, 32 and 64 bits, signed and unsigned, each with its neighbours and negated.
  for (const std::uint64_t edge : {0x0ULL, 0x7FFFULL, 0xFFFFULL, 0x7FFF'FFFFULL, 0xFFFF'FFFFULL,
                                   0x7FFF'FFFF'FFFF'FFFFULL, 0xFFFF'FFFF'FFFF'FFFFULL}) {
    for (const std::uint64_t neighbour : {edge - 1, edge, edge + 1}) {
      checkInteger(neighbour);
      checkInteger(0 - neighbour);
    }
  }
  for (const std::uint32_t edge : {0x00000000U, 0x00000001U, 0x007FFFFFU, 0x00800000U, 0x3F800000U,
                                   0x7F7FFFFFU, 0x7F800000U, 0x7FC00000U}) {
    checkFloat(edge);
    checkFloat(edge | 0x80000000U);
  }
  for (std::uint64_t i = 0; i < random.count(); ++i) {
    const auto width = static_cast<int>(random.between(1, 64));
    checkInteger(random.bits64() >> (64 - width));
    checkFloat(random.bits());
  }
  EXPECT_EQ(random.mismatches(), 0u) << random.summary();
}

}  // namespace
}  // namespace tirmo::common

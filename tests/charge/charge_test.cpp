// The worked examples of the charges and the split, each checked on tirmo's code and on the exact
// model, so that the model the differential tests trust is itself held to known answers.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "charge_calls.h"

namespace tirmo::charge {
namespace {

namespace exact = testing::exact;

constexpr float kFloatMax = std::numeric_limits<float>::max();

// perCallCharge 2, perUnitCharge 3, band 1 at 15 and 10; the other bands differ so that using the
// wrong one shows.
tariff::TariffTable exampleTariffs() {
  tariff::TariffTable tariffs;
  tariffs.perCallCharge = 2;
  tariffs.perUnitCharge = 3;
  tariffs.bandFirstRate = {15, 700, 8000, 90000};
  tariffs.bandLaterRate = {10, 600, 5000, 40000};
  return tariffs;
}

tariff::TariffTable localTariffs(float perCallCharge, float perUnitCharge) {
  tariff::TariffTable tariffs;
  tariffs.perCallCharge = perCallCharge;
  tariffs.perUnitCharge = perUnitCharge;
  return tariffs;
}

CallEntry local(std::int32_t callCount, std::int32_t duration) {
  return {callCount, duration, CallType::Local, 1};
}

CallEntry longDistance(std::int32_t callCount, std::int32_t duration, int band = 1) {
  return {callCount, duration, CallType::LongDistance, band};
}

struct SplitCase {
  float chargePennies;
  std::int32_t marks;
  std::int16_t pennies;
};

TEST(SplitCharge, GivesWholeMarkkaaAndPenniaOfTheChargeRoundedToAPenny) {
  const SplitCase cases[] = {
      {0, 0, 0},
      {0.4f, 0, 0},
      {12.5f, 0, 12},
      {13.5f, 0, 14},
      {50, 0, 50},
      {51, 0, 51},
      {99.5f, 1, 0},
      {150, 1, 50},
      {150.5f, 1, 50},
      {250, 2, 50},
      {299, 2, 99},
      {300, 3, 0},
      {350, 3, 50},
      {351, 3, 51},
      {-30, -1, 70},
      {-150, -2, 50},
      // The smallest subnormals are no penny.
      {0x1p-149f, 0, 0},
      {-0x1p-149f, 0, 0},
      // The largest charge that splits and the most negative one; the next floats fail.
      {214748348416.0f, 2147483484, 16},
      {-214748364800.0f, -2147483648, 0},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE("chargePennies " + hex(c.chargePennies));
    const ChargeResult result = split(c.chargePennies);
    EXPECT_EQ(result.chargePennies, c.chargePennies);
    EXPECT_EQ(result.marks, c.marks);
    EXPECT_EQ(result.pennies, c.pennies);
    EXPECT_EQ(exact::split(c.chargePennies), (exact::Split{c.marks, c.pennies}));
  }
}

TEST(SplitCharge, FailsWhenMarkkaaDoNotFitIn32Bits) {
  for (const float chargePennies : {214748364800.0f, -214748381184.0f, 1e30f, -kFloatMax}) {
    SCOPED_TRACE("chargePennies " + hex(chargePennies));
    EXPECT_FALSE(outcome([&] { return split(chargePennies); }));
    EXPECT_FALSE(exact::split(chargePennies));
  }
}

struct ChargeCase {
  const char* call;
  tariff::TariffTable tariffs;
  CallEntry entry;
  float chargePennies;
  std::int32_t marks;
  std::int16_t pennies;
};

TEST(Charges, WorkedExamples) {
  const std::vector<ChargeCase> cases = {
      {"local, 2 calls of 70 units", exampleTariffs(), local(2, 70), 214, 2, 14},
      // With perUnitCharge due for every unit a longer call never costs less.
      {"long distance, 9 units", exampleTariffs(), longDistance(1, 9), 164, 1, 64},
      {"long distance, 10 units", exampleTariffs(), longDistance(1, 10), 182, 1, 82},
      {"long distance, 11 units", exampleTariffs(), longDistance(1, 11), 195, 1, 95},
      {"long distance, 12 units", exampleTariffs(), longDistance(1, 12), 208, 2, 8},
      {"long distance, 25 units", exampleTariffs(), longDistance(1, 25), 377, 3, 77},
      // 90 + 8 + 5000 * 20 + 8000 * 10
      {"long distance, band 3, 4 calls of 30 units", exampleTariffs(), longDistance(4, 30, 3),
       180098, 1800, 98},
      {"local at 12.3 per unit", localTariffs(0, 12.3f), local(3, 17), 209.100006103515625f, 2, 9},
      // Above 2^24 pennies not every whole penny is a float: 2^24 + 1 is stored as 2^24, and
      // 2^24 + 3, a tie too, as 2^24 + 4.
      {"local, 2^24 + 1 pennies", localTariffs(1, 256), local(1, 65536), 16777216, 167772, 16},
      {"local, 2^24 + 3 pennies", localTariffs(1, 256), local(3, 65536), 16777220, 167772, 20},
      // 65281 * 257 = 2^24 + 1, halfway between two floats: a 2^-38 more, which extended
      // precision keeps, rounds it up; a 2^-40 more is itself a tie in extended precision, which
      // leaves the float tie to go to the even 2^24.
      {"local, 2^24 + 1 + 2^-38 pennies", localTariffs(0x1p-38f, 65281), local(1, 257), 16777218,
       167772, 18},
      {"local, 2^24 + 1 + 2^-40 pennies", localTariffs(0x1p-40f, 65281), local(1, 257), 16777216,
       167772, 16},
      {"local, just below 2^31 markkaa", localTariffs(0, 2147505), local(1, 99999), 214748348416.0f,
       2147483484, 16},
  };
  for (const ChargeCase& c : cases) {
    SCOPED_TRACE(c.call);
    const float chargePennies = computeCharge(c.tariffs, c.entry);
    EXPECT_EQ(chargePennies, c.chargePennies) << hex(chargePennies);
    EXPECT_EQ(modelCharge(c.tariffs, c.entry), c.chargePennies);
    const ChargeResult result = split(chargePennies);
    EXPECT_EQ(result.marks, c.marks);
    EXPECT_EQ(result.pennies, c.pennies);
  }
}

TEST(Charges, TheValueLine12Point3GivesTheFloatOfTheExample) {
  EXPECT_EQ(exact::toFloat(exact::parseNumber("12.3")), 12.3f);
  EXPECT_EQ(static_cast<long double>(12.3f), 12.30000019073486328125L);
}

struct FailureCase {
  const char* call;
  tariff::TariffTable tariffs;
  CallEntry entry;
  std::optional<float> stored;  // none: the store of the charge fails; else the split fails
};

TEST(Charges, FailBeyondTheFloatRangeAndBeyond32BitMarkkaa) {
  tariff::TariffTable laterRateOnly;
  laterRateOnly.bandLaterRate[0] = 1e34f;
  const std::vector<FailureCase> cases = {
      // Halfway between the largest float and 2^128 the tie goes to the even 2^128.
      {"local, halfway above the largest float", localTariffs(0x1p103f, kFloatMax), local(1, 1),
       std::nullopt},
      {"local, just below halfway", localTariffs(0x1.fffffep102f, kFloatMax), local(1, 1),
       kFloatMax},
      {"local, negative beyond the float range", localTariffs(0, -1e34f), local(1, 99999),
       std::nullopt},
      {"long distance, 99989 units at the later rate", laterRateOnly, longDistance(1, 99999),
       std::nullopt},
      {"local, 2^31 markkaa and more", localTariffs(0, 2147506), local(1, 99999), 214748446720.0f},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(modelCharge(c.tariffs, c.entry), c.stored);
    if (!c.stored) {
      EXPECT_FALSE(outcome([&] { return computeCharge(c.tariffs, c.entry); }));
      continue;
    }
    const float chargePennies = computeCharge(c.tariffs, c.entry);
    EXPECT_EQ(chargePennies, *c.stored) << hex(chargePennies);
    EXPECT_FALSE(outcome([&] { return split(chargePennies); }));
    EXPECT_FALSE(exact::split(chargePennies));
  }
}

}  // namespace
}  // namespace tirmo::charge

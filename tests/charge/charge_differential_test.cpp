// Random tariffs and entries through the charges and the split, against the exact model, bit for
// bit, failures included. The tariffs are float bit patterns from everyday prices to the largest
// floats, subnormals and negatives; the entries span 1..99999 with the tenth unit often near.
//
// The run draws 100,000 cases from a fixed seed; for a thorough check run
//   TIRMO_DIFFERENTIAL_CASES=10000000 build/release/tests/charge_tests
// and TIRMO_DIFFERENTIAL_SEED=<n> draws other cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "charge_calls.h"
#include "support/random_cases.h"

namespace tirmo::charge {
namespace {

namespace exact = testing::exact;
using testing::RandomCases;

float floatFromFields(std::uint32_t sign, std::uint32_t exponent, std::uint32_t fraction) {
  return std::bit_cast<float>(sign << 31 | exponent << 23 | (fraction & 0x7fffff));
}

// Exponent fields 0 (zero and subnormals) to 254 (the largest finite floats), the sign mostly
// positive.
float randomTariff(RandomCases& random) {
  const auto sign = static_cast<std::uint32_t>(random.oneIn(5));
  const auto exponentIn = [&](std::int64_t low, std::int64_t high) {
    const auto exponent = static_cast<std::uint32_t>(random.between(low, high));
    return floatFromFields(sign, exponent, random.bits());
  };
  switch (random.between(0, 7)) {
    case 0:  // whole pennies
      return static_cast<float>(sign ? -random.between(0, 500) : random.between(0, 500));
    case 1:  // pennies and hundredths, as a decimal price is stored
      return static_cast<float>(random.between(-100, 100000)) / 100;
    case 2:  // everyday magnitudes, 2^-8 to 2^12
      return exponentIn(119, 139);
    case 3:  // subnormals
      return exponentIn(0, 0);
    case 4:  // so large that the charge can overflow the float range
      return exponentIn(210, 254);
    case 5:  // about where 99999 units or calls reach 2^31 markkaa
      return exponentIn(145, 152);
    case 6:  // anything finite
      return exponentIn(0, 254);
    default:
      return floatFromFields(sign, 0, 0);
  }
}

tariff::TariffTable randomTariffs(RandomCases& random) {
  tariff::TariffTable tariffs;
  tariffs.perCallCharge = randomTariff(random);
  tariffs.perUnitCharge = randomTariff(random);
  for (std::size_t band = 0; band < tariff::kBands; ++band) {
    tariffs.bandFirstRate[band] = randomTariff(random);
    tariffs.bandLaterRate[band] = randomTariff(random);
  }
  return tariffs;
}

std::int32_t randomCount(RandomCases& random) {
  switch (random.between(0, 3)) {
    case 0:
      return static_cast<std::int32_t>(random.between(1, 20));
    case 1:
      return static_cast<std::int32_t>(random.between(99980, 99999));
    default:
      return static_cast<std::int32_t>(random.between(1, 99999));
  }
}

CallEntry randomEntry(RandomCases& random) {
  const auto callType = random.oneIn(3) ? CallType::Local : CallType::LongDistance;
  return {randomCount(random), randomCount(random), callType,
          static_cast<int>(random.between(1, 4))};
}

struct Case {
  tariff::TariffTable tariffs;
  CallEntry entry;
};

// A charge at or next to a tie of the float store: perUnitCharge * duration is the odd 25-bit
// multiple m * d of a power of two, halfway between two floats, and every other term is 0 or a
// power of two small enough to move the sum by less than the extended or even the double
// precision can hold.
Case nearTie(RandomCases& random) {
  Case c{{}, randomEntry(random)};
  const std::int64_t duration = 2 * random.between(1, 49999) + 1;
  const std::int64_t multiple =
      2 * random.between(((1 << 24) / duration + 1) / 2, ((1 << 25) / duration - 1) / 2) + 1;
  const int scale = static_cast<int>(random.between(-149, 103));
  c.entry.duration = static_cast<std::int32_t>(duration);
  if (random.oneIn(2)) c.entry.callCount = 1;
  const float perUnitCharge = std::ldexp(static_cast<float>(multiple), scale);
  c.tariffs.perUnitCharge = random.oneIn(4) ? -perUnitCharge : perUnitCharge;
  const auto small = [&] {
    if (random.oneIn(3)) return 0.0f;
    const float power =
        std::ldexp(1.0f, std::max(-149, scale - static_cast<int>(random.between(20, 70))));
    return random.oneIn(2) ? -power : power;
  };
  c.tariffs.perCallCharge = small();
  for (std::size_t band = 0; band < tariff::kBands; ++band) {
    c.tariffs.bandFirstRate[band] = small();
    c.tariffs.bandLaterRate[band] = small();
  }
  return c;
}

Case randomCase(RandomCases& random) {
  if (random.oneIn(4)) return nearTie(random);
  return {randomTariffs(random), randomEntry(random)};
}

// Charges that split near their ties and limits: halves, quarters and eighths of whole pennies,
// and any finite float.
float randomCharge(RandomCases& random) {
  if (random.oneIn(2)) {
    const auto sign = static_cast<std::uint32_t>(random.oneIn(2));
    const auto exponent = static_cast<std::uint32_t>(random.between(0, 254));
    return floatFromFields(sign, exponent, random.bits());
  }
  const std::int64_t limit = random.oneIn(2) ? 1000 : (std::int64_t{1} << 40);
  const auto numerator = static_cast<float>(random.between(-limit, limit));
  return numerator / static_cast<float>(1 << random.between(1, 3));
}

std::string describe(const tariff::TariffTable& tariffs, const CallEntry& entry) {
  std::ostringstream text;
  text << std::hexfloat << (entry.callType == CallType::Local ? "local" : "long distance, band ")
       << (entry.callType == CallType::Local ? "" : std::to_string(entry.band)) << ", callCount "
       << entry.callCount << ", duration " << entry.duration << ", perCallCharge "
       << tariffs.perCallCharge << ", perUnitCharge " << tariffs.perUnitCharge;
  if (entry.callType == CallType::LongDistance) {
    const auto band = static_cast<std::size_t>(entry.band - 1);
    text << ", first rate " << tariffs.bandFirstRate[band] << ", later rate "
         << tariffs.bandLaterRate[band];
  }
  return text.str();
}

std::string describe(const std::optional<float>& charge) {
  return charge ? hex(*charge) : "Overflow";
}

template <typename T>
std::string describe(const std::optional<T>& split) {
  if (!split) return "Overflow";
  std::ostringstream text;
  text << split->marks << " mk " << split->pennies << " p";
  return text.str();
}

bool sameFloat(const std::optional<float>& ours, const std::optional<float>& model) {
  if (!ours || !model) return !ours && !model;
  return std::bit_cast<std::uint32_t>(*ours) == std::bit_cast<std::uint32_t>(*model);
}

void checkSplit(RandomCases& random, std::uint64_t caseNumber, float chargePennies,
                const std::string& origin) {
  const auto ours = outcome([&] { return split(chargePennies); });
  const auto model = exact::split(chargePennies);
  const bool same =
      ours ? model && ours->marks == model->marks && ours->pennies == model->pennies : !model;
  if (!same) {
    random.mismatch(caseNumber, "split of " + hex(chargePennies) + " (" + origin + "): tirmo " +
                                    describe(ours) + ", model " + describe(model));
  }
}

TEST(ChargeDifferential, ChargesAndSplitsMatchTheExactModel) {
  RandomCases random;
  for (std::uint64_t caseNumber = 0; caseNumber < random.count(); ++caseNumber) {
    const Case c = randomCase(random);
    const auto ours = outcome([&] { return computeCharge(c.tariffs, c.entry); });
    const auto model = modelCharge(c.tariffs, c.entry);
    if (!sameFloat(ours, model)) {
      random.mismatch(caseNumber, describe(c.tariffs, c.entry) + ": tirmo " + describe(ours) +
                                      ", model " + describe(model));
    } else if (ours) {
      checkSplit(random, caseNumber, *ours, describe(c.tariffs, c.entry));
    }
    checkSplit(random, caseNumber, randomCharge(random), "a random charge");
  }
  EXPECT_EQ(random.mismatches(), 0u) << random.summary();
}

}  // namespace
}  // namespace tirmo::charge

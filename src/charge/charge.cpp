#include "charge/charge.h"

#include <cstddef>
#include <cstdint>

#include "tariff/extended.h"

namespace tirmo::charge {

using tariff::Extended;

namespace {

Extended unitsCharge(const tariff::TariffTable& tariffs, const CallEntry& entry) {
  return Extended{tariffs.perUnitCharge} * entry.duration;
}

Extended callsCharge(const tariff::TariffTable& tariffs, const CallEntry& entry) {
  return entry.callCount * Extended{tariffs.perCallCharge};
}

}  // namespace

float computeLocalCharge(const tariff::TariffTable& tariffs, const CallEntry& entry) {
  return tariff::storeFloat(unitsCharge(tariffs, entry) + callsCharge(tariffs, entry));
}

float computeLongDistanceCharge(const tariff::TariffTable& tariffs, const CallEntry& entry,
                                int band) {
  const auto index = static_cast<std::size_t>(band - 1);
  const Extended firstRate = tariffs.bandFirstRate[index];
  const Extended a = unitsCharge(tariffs, entry);
  const Extended b = callsCharge(tariffs, entry);
  if (11 > entry.duration) return tariff::storeFloat((a + b) + firstRate * entry.duration);
  // perUnitCharge is due for every unit, the tenth and those beyond it alike; only the band rate
  // changes after the tenth unit. So with tariffs of zero or more a longer call never costs less.
  const Extended c = Extended{tariffs.bandLaterRate[index]} * (entry.duration - 10);
  const Extended e = firstRate * 10;
  return tariff::storeFloat(((a + b) + c) + e);
}

void splitCharge(ChargeResult& result) {
  const Extended charge = result.chargePennies;
  std::int32_t marks = tariff::roundToInt32(charge / 100);
  // Exact: the remainder is a multiple of the charge's last binary place and lies within 50.
  std::int16_t pennies = tariff::roundToInt16(charge - Extended{100} * marks);
  if (pennies < 0) {
    // marks is above the smallest int32 here: the one float whose quotient rounds to it,
    // -2^31 * 100, leaves no remainder to borrow for.
    --marks;
    pennies = static_cast<std::int16_t>(pennies + 100);
  }
  result.marks = marks;
  result.pennies = pennies;
}

}  // namespace tirmo::charge

#include "charge/charge.h"

#include <cstddef>
#include <cstdint>

#include "common/extended.h"

namespace tirmo::charge {

using common::Extended;

namespace {

common::Extended unitsCharge(const tariff::TariffTable& tariffs, const CallEntry& entry) {
  return common::Extended{tariffs.perUnitCharge} * entry.duration;
}

common::Extended callsCharge(const tariff::TariffTable& tariffs, const CallEntry& entry) {
  return entry.callCount * common::Extended{tariffs.perCallCharge};
}

// What a local call costs; a long-distance call costs that and its band's rates.
common::Extended localCharge(const tariff::TariffTable& tariffs, const CallEntry& entry) {
  return unitsCharge(tariffs, entry) + callsCharge(tariffs, entry);
}

}  // namespace

float computeLocalCharge(const tariff::TariffTable& tariffs, const CallEntry& entry) {
  return common::storeFloat(localCharge(tariffs, entry));
}

float computeLongDistanceCharge(const tariff::TariffTable& tariffs, const CallEntry& entry,
                                int band) {
  const auto index = static_cast<std::size_t>(band - 1);
  const common::Extended firstRate = tariffs.bandFirstRate[index];
  const common::Extended local = localCharge(tariffs, entry);
  if (11 > entry.duration) return common::storeFloat(local + firstRate * entry.duration);
  // perUnitCharge is due for every unit, the tenth and those beyond it alike; only the band rate
  // changes after the tenth unit. So with tariffs of zero or more a longer call never costs less.
  const common::Extended laterUnits =
      common::Extended{tariffs.bandLaterRate[index]} * (entry.duration - 10);
  const common::Extended firstTenUnits = firstRate * 10;
  return common::storeFloat((local + laterUnits) + firstTenUnits);
}

void splitCharge(ChargeResult& result) {
  const common::Extended charge = result.chargePennies;
  std::int32_t marks = common::roundToInt32(charge / 100);
  // Exact: the remainder is a multiple of the charge's last binary place and lies within 50.
  std::int16_t pennies = common::roundToInt16(charge - common::Extended{100} * marks);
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

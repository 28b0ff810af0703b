// The charge of an entry by its call type, on tirmo's code and on the exact model, and the
// split of a given charge, for the charge tests.
#pragma once

#include <optional>
#include <sstream>
#include <string>

#include "charge/charge.h"
#include "support/exact_model.h"
#include "support/outcome.h"

namespace tirmo::charge {

inline float computeCharge(const tariff::TariffTable& tariffs, const CallEntry& entry) {
  return entry.callType == CallType::Local ? computeLocalCharge(tariffs, entry)
                                           : computeLongDistanceCharge(tariffs, entry, entry.band);
}

inline std::optional<float> modelCharge(const tariff::TariffTable& tariffs,
                                        const CallEntry& entry) {
  namespace exact = testing::exact;
  return entry.callType == CallType::Local ? exact::localCharge(tariffs, entry)
                                           : exact::longDistanceCharge(tariffs, entry, entry.band);
}

using testing::outcome;

inline ChargeResult split(float chargePennies) {
  ChargeResult result{chargePennies, -7, -7};
  splitCharge(result);
  return result;
}

inline std::string hex(float value) {
  std::ostringstream text;
  text << std::hexfloat << value << " (" << std::defaultfloat << value << ")";
  return text.str();
}

}  // namespace tirmo::charge

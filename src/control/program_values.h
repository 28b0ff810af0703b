// The values every stage of the cycle shares. They live for the whole run; the cycle resets some
// of them at its start, and every stage sets what it uses before using it.
#pragma once

#include <cstdint>

#include "charge/call_entry.h"
#include "tariff/tariff_table.h"

namespace tirmo::control {

struct ProgramValues {
  tariff::TariffTable tariffs;      // read anew at the start of every cycle
  charge::CallEntry entry;          // callCount and duration reset to 0 by every cycle
  charge::ChargeResult charge;      // reset to 0 by every cycle
  std::int16_t durationColumn = 0;  // 29 or 42, set by the duration box
};

}  // namespace tirmo::control

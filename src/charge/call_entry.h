// What the user entered for one calculation, and the charge worked out from it.
#pragma once

#include <cstdint>

namespace tirmo::charge {

enum class CallType : std::int16_t { Local = 0, LongDistance = 1 };

struct CallEntry {
  std::int32_t callCount = 0;  // 1..99999 once stepped
  std::int32_t duration = 0;   // whole units, 1..99999 once stepped
  CallType callType = CallType::Local;
  int band = 1;  // 1..4, long distance only
};

struct ChargeResult {
  float chargePennies = 0;
  std::int32_t marks = 0;    // whole markkaa
  std::int16_t pennies = 0;  // 0..99 after the split
};

}  // namespace tirmo::charge

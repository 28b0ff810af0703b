// The tariffs, as the reader fills them from the tariff file at the start of every cycle.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tirmo::tariff {

inline constexpr int kBands = 4;

struct TariffTable {
  float perCallCharge = 0;                    // pennies per call
  float perUnitCharge = 0;                    // pennies per unit of duration
  std::array<std::string, kBands> bandLabel;  // code page 437, up to 255 characters; [0] is band 1
  std::int32_t ignoredValue = 0;              // read and converted, used by nothing
  std::array<float, kBands> bandFirstRate{};  // long distance, pennies per unit for units 1..10
  std::array<float, kBands> bandLaterRate{};  // long distance, pennies per unit beyond the tenth
};

}  // namespace tirmo::tariff

// The tariffs, as the reader fills them from the tariff file at the start of every cycle.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tirmo::tariff {

inline constexpr int kBands = 4;

// The band box shows 38 characters of a label, columns 6 to 43 inside its edges; a longer label
// runs over the box's right edge, as it always did. The width lives beside the labels rather than
// with the box's painting so that the tariff file checker can warn of such a label without
// linking the user interface; a test of the band box holds the painting to it.
inline constexpr int kBandLabelWidth = 38;

struct TariffTable {
  float perCallCharge = 0;                    // pennies per call
  float perUnitCharge = 0;                    // pennies per unit of duration
  std::array<std::string, kBands> bandLabel;  // code page 437, up to 255 characters; [0] is band 1
  std::int32_t ignoredValue = 0;              // read and converted, used by nothing
  std::array<float, kBands> bandFirstRate{};  // long distance, pennies per unit for units 1..10
  std::array<float, kBands> bandLaterRate{};  // long distance, pennies per unit beyond the tenth
};

}  // namespace tirmo::tariff

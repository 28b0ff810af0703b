// Tariff files for tests: the six marker lines in their order, each followed by its value lines as
// given, with CR LF line ends. Values are the lines' text, so a test can give any line at all.
#pragma once

#include <array>
#include <string>

namespace tirmo::testing {

struct TariffFixture {
  std::string perCallCharge = "25";
  std::string perUnitCharge = "30";
  std::array<std::string, 4> bandLabel = {"Arkisin klo 8-17", "Arkisin klo 17-22",
                                          "Iltaisin ja öisin", "Lauantaisin ja pyhinä"};
  std::string ignoredValue = "0";
  std::array<std::string, 4> bandFirstRate = {"90", "60", "45", "30"};
  std::array<std::string, 4> bandLaterRate = {"80", "50", "40", "20"};

  // The file's bytes, code page 437; the fields above are UTF-8.
  std::string bytes() const;
};

}  // namespace tirmo::testing

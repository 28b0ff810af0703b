/*
 * Joins the short marker lines and the fields' values as UTF-8, then converts the whole text to
 * code page 437 in one step.
 */
#include "support/tariff_fixture.h"

#include "common/cp437.h"

namespace tirmo::testing {

std::string TariffFixture::bytes() const {
  std::string text;
  // An empty value still gives a line of its own.
  auto line = [&](const std::string& utf8) { text += utf8 + "\r\n"; };
  line("# vain");
  line(perCallCharge);
  line("# Paik");
  line(perUnitCharge);
  line("# essä");
  for (const auto& label : bandLabel)
    line(label);
  line("# rää,");
  line(ignoredValue);
  line("# Kauk");
  for (const auto& rate : bandFirstRate)
    line(rate);
  line("# Muut");
  for (const auto& rate : bandLaterRate)
    line(rate);
  return common::cp437::fromUtf8(text);
}

}  // namespace tirmo::testing

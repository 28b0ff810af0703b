/*
 * Builds a tariff file with a title line, then marker lines each followed by values from the
 * fields. The text is put together as UTF-8 and converted to code page 437 once, at the end.
 */
#include "support/tariff_file.h"

#include "screen/cp437.h"

namespace tirmo::testing {

std::string TariffFile::bytes() const {
  std::string text;
  // The last line gets its CR LF too.
  auto line = [&](const std::string& utf8) { text += utf8 + "\r\n"; };
  line("Puhelujen hinnat");
  line("# vain puhelumaksu");
  line(perCallCharge);
  line("# Paikallispuhelun yksikköhinta");
  line(perUnitCharge);
  line("# essä");
  for (const auto& label : bandLabel) line(label);
  line("# rää,");
  line(ignoredValue);
  line("# Kaukopuhelun yksikköhinta kymmeneen yksikköön asti");
  for (const auto& rate : bandFirstRate) line(rate);
  line("# Muut yksiköt");
  for (const auto& rate : bandLaterRate) line(rate);
  return screen::cp437::fromUtf8(text);
}

}  // namespace tirmo::testing

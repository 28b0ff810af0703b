// The number of a value line: any text, against the exact model, bit for bit. A text that is not
// a number of the file's forms is worth 0 in both; -0 and 0 are told apart.
#include "tariff/parse_number.h"

#include <iostream>
#include <string_view>

#include "common/extended.h"
#include "fuzz_input.h"
#include "support/exact_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  namespace exact = tirmo::testing::exact;
  const exact::ExtendedBits got = exact::bitsOf(tirmo::tariff::parseNumber(text));
  const exact::ExtendedBits expected = exact::parseNumber(text);
  if (got != expected) {
    std::cerr << "parseNumber gave " << got << ", the exact model " << expected << "\n";
    tirmo::fuzz::violated("parseNumber differs from the exact model");
  }
  return 0;
}

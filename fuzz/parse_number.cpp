// The number of a value line: any text, against the exact model, bit for bit. A text that is not
// a number of the file's forms is worth 0 in both; -0 and 0 are told apart.
#include "tariff/parse_number.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "common/extended.h"
#include "fuzz_input.h"
#include "support/exact_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const long double got = tirmo::tariff::parseNumber(text);
  const long double expected = tirmo::testing::exact::parseNumber(text);
  if (got != expected || std::signbit(got) != std::signbit(expected)) {
    std::fprintf(stderr, "parseNumber gave %La, the exact model %La\n", got, expected);
    tirmo::fuzz::violated("parseNumber differs from the exact model");
  }
  return 0;
}

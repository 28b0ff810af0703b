// The 64 × 64-bit product in both its forms, the compiler's 128-bit one where there is one and
// the portable one of four partial products, against the exact model (MPFR at 128 bits).
#include "common/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/exact_model.h"
#include "support/random_cases.h"

namespace tirmo::common {
namespace {

using testing::RandomCases;

// Whether high × 2^64 + low is a × b.
bool isProduct(const WideInteger& wide, std::uint64_t a, std::uint64_t b) {
  return wide == testing::exact::wideProduct(a, b);
}

TEST(WideInteger, ProductsInBothFormsAreExact) {
  RandomCases random;
  // The carries between the 32-bit halves are what the portable form can get wrong.
  const std::uint64_t edges[] = {0,
                                 1,
                                 0xFFFF'FFFF,
                                 0x1'0000'0000,
                                 0x8000'0000'0000'0000,
                                 0xFFFF'FFFF'0000'0000,
                                 0xFFFF'FFFF'FFFF'FFFF};
  const auto check = [&](std::uint64_t caseNumber, std::uint64_t a, std::uint64_t b) {
    const auto describe = [&](const char* form) {
      return std::string(form) + " product of " + std::to_string(a) + " and " + std::to_string(b);
    };
    if (!isProduct(portableProduct(a, b), a, b)) random.mismatch(caseNumber, describe("portable"));
    if (!isProduct(product(a, b), a, b)) random.mismatch(caseNumber, describe("compiler's"));
  };
  for (const std::uint64_t a : edges) {
    for (const std::uint64_t b : edges)
      check(0, a, b);
  }
  for (std::uint64_t caseNumber = 0; caseNumber < random.count(); ++caseNumber) {
    const auto widthOf = [&] { return static_cast<int>(random.between(1, 64)); };
    const auto draw = [&](int width) { return random.bits64() >> (64 - width); };
    const std::uint64_t a = draw(widthOf());
    check(caseNumber, a, draw(widthOf()));
  }
  EXPECT_EQ(random.mismatches(), 0u) << random.summary();
}

}  // namespace
}  // namespace tirmo::common

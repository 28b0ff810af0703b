// The 64 × 64-bit product in both its forms, the compiler's 128-bit one where there is one and
// the portable one of four partial products, against MPFR at 128 bits, where it is exact.
#include "common/wide_integer.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <string>

#include "support/random_cases.h"

namespace tirmo::common {
namespace {

using testing::RandomCases;

// Whether high × 2^64 + low is a × b.
bool isProduct(const WideInteger& wide, std::uint64_t a, std::uint64_t b) {
  mpfr_t exact, factor, ours;
  mpfr_inits2(128, exact, factor, ours, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_uj(exact, a, MPFR_RNDN);
  mpfr_set_uj(factor, b, MPFR_RNDN);
  mpfr_mul(exact, exact, factor, MPFR_RNDN);
  mpfr_set_uj_2exp(ours, wide.high, 64, MPFR_RNDN);
  mpfr_set_uj(factor, wide.low, MPFR_RNDN);
  mpfr_add(ours, ours, factor, MPFR_RNDN);
  const bool same = mpfr_equal_p(exact, ours) != 0;
  mpfr_clears(exact, factor, ours, static_cast<mpfr_ptr>(nullptr));
  return same;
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
    const auto draw = [&](int width) {
      return (std::uint64_t{random.bits()} << 32 | random.bits()) >> (64 - width);
    };
    check(caseNumber, draw(widthOf()), draw(widthOf()));
  }
  EXPECT_EQ(random.mismatches(), 0u) << random.summary();
}

}  // namespace
}  // namespace tirmo::common

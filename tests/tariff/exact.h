// The exact arithmetic the tariff numbers are checked against: GNU MPFR at a 64-bit precision,
// rounding to nearest with ties to even, which owes nothing to the x87 unit the program uses.
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <string>

#include "tariff/extended.h"

namespace tirmo::testing {

class ExactNumber {
 public:
  ExactNumber() { mpfr_init2(value_, 64); }
  ~ExactNumber() { mpfr_clear(value_); }
  ExactNumber(const ExactNumber&) = delete;
  ExactNumber& operator=(const ExactNumber&) = delete;
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

// The nearest 64-bit-significand value of a decimal text such as "12.3" or "-1e306".
inline tariff::Extended nearestExtended(const std::string& decimal) {
  ExactNumber number;
  mpfr_set_str(number.get(), decimal.c_str(), 10, MPFR_RNDN);
  return mpfr_get_ld(number.get(), MPFR_RNDN);
}

// digits × 10^power as a value line is worth: 10^|power| rounded to 64 bits first, then the
// product or quotient rounded once.
inline tariff::Extended scaledByPowerOfTen(std::int64_t digits, int power) {
  ExactNumber scale;
  ExactNumber result;
  mpfr_ui_pow_ui(scale.get(), 10, static_cast<unsigned long>(power < 0 ? -power : power),
                 MPFR_RNDN);
  mpfr_set_si(result.get(), static_cast<long>(digits), MPFR_RNDN);
  if (power < 0) {
    mpfr_div(result.get(), result.get(), scale.get(), MPFR_RNDN);
  } else {
    mpfr_mul(result.get(), result.get(), scale.get(), MPFR_RNDN);
  }
  return mpfr_get_ld(result.get(), MPFR_RNDN);
}

// The nearest 32-bit float, ties to even, subnormals included.
inline float nearestFloat(tariff::Extended value) {
  ExactNumber number;
  mpfr_set_ld(number.get(), value, MPFR_RNDN);
  return mpfr_get_flt(number.get(), MPFR_RNDN);
}

}  // namespace tirmo::testing

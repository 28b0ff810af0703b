// The random cases of the differential tests, which hold tirmo's arithmetic against the exact
// model. A run draws 100,000 cases from a fixed seed; TIRMO_DIFFERENTIAL_CASES sets another
// number (10000000 for a thorough check) and TIRMO_DIFFERENTIAL_SEED another seed.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tirmo::testing {

class RandomCases {
 public:
  RandomCases();

  std::uint64_t count() const { return count_; }

  // A whole number in low..high, both included.
  std::int64_t between(std::int64_t low, std::int64_t high);
  bool oneIn(std::int64_t n) { return between(1, n) == 1; }
  std::uint32_t bits() { return static_cast<std::uint32_t>(engine_()); }
  // Two draws of 32 bits, the first the high half. Each draw of a case is a statement of its own:
  // the order in which one expression's operands or a call's arguments are drawn is the
  // compiler's, and the tapes of the exact model's answers hold the cases one compiler drew.
  std::uint64_t bits64() {
    const std::uint64_t high = bits();
    return high << 32 | bits();
  }

  // Counts a case where tirmo and the model differ; the first ones fail the test with the case
  // described, its number and the seed.
  void mismatch(std::uint64_t caseNumber, const std::string& description);
  // The total of mismatches and how to draw the same cases again, for the test's last check.
  std::uint64_t mismatches() const { return mismatches_; }
  std::string summary() const;

 private:
  std::uint64_t count_;
  std::uint64_t seed_;
  std::mt19937_64 engine_;
  std::uint64_t mismatches_ = 0;
};

}  // namespace tirmo::testing

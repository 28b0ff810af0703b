/*
 * Draws test cases from a single engine seeded once, so the same seed and the same order of calls
 * give the same cases.
 */
#include "support/random_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tirmo::testing {

namespace {

constexpr std::uint64_t kCases = 100000;
constexpr std::uint64_t kSeed = 0x7469726d6f;
constexpr std::uint64_t kReportedMismatches = 10;

// Base 0 lets the prefix choose the notation: 0x10 is 16 and 010 is 8. Text without a number gives
// 0, not the default.
std::uint64_t fromEnvironment(const char* name, std::uint64_t otherwise) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return otherwise;
  return std::strtoull(text, nullptr, 0);
}

}  // namespace

// engine_ takes its seed from seed_, which must therefore stay declared before it.
RandomCases::RandomCases()
    : count_(fromEnvironment("TIRMO_DIFFERENTIAL_CASES", kCases)),
      seed_(fromEnvironment("TIRMO_DIFFERENTIAL_SEED", kSeed)),
      engine_(seed_) {}

std::int64_t RandomCases::between(std::int64_t low, std::int64_t high) {
  return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
}

void RandomCases::mismatch(std::uint64_t caseNumber, const std::string& description) {
  // Mismatches after the tenth are still counted for the summary, but no longer reported one by
  // one.
  if (++mismatches_ <= kReportedMismatches) {
    ADD_FAILURE() << "case " << caseNumber << " of seed " << seed_ << ": " << description;
  }
}

std::string RandomCases::summary() const {
  return std::to_string(mismatches_) + " of " + std::to_string(count_) +
         " cases differ; TIRMO_DIFFERENTIAL_SEED=" + std::to_string(seed_) +
         " TIRMO_DIFFERENTIAL_CASES=" + std::to_string(count_) + " draws them again";
}

}  // namespace tirmo::testing

#include "support/random_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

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

// Drawn here rather than by std::uniform_int_distribution, whose way from the engine's numbers to
// the range is each standard library's own: the web build's libc++ would draw other cases than
// the libstdc++ of the build whose exact model put its answers on tape.
std::int64_t RandomCases::between(std::int64_t low, std::int64_t high) {
  const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
  if (span == std::numeric_limits<std::uint64_t>::max())
    return static_cast<std::int64_t>(engine_());
  const std::uint64_t count = span + 1;
  // The engine's lowest (2^64 mod count) numbers are passed over, so that every value of the range
  // is as likely as the others.
  const std::uint64_t passedOver = (0 - count) % count;
  std::uint64_t drawn = engine_();
  while (drawn < passedOver)
    drawn = engine_();
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + drawn % count);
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

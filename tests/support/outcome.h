// What a step of tirmo's arithmetic gives, or none when it fails, so that it compares with the
// exact model's answers. The only failure the arithmetic may raise is Overflow; any other fails
// the test.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "common/failure.h"

namespace tirmo::testing {

template <typename Step>
auto outcome(Step step) -> std::optional<decltype(step())> {
  try {
    return step();
  } catch (const common::RunTimeFailure& failure) {
    EXPECT_EQ(failure.number, common::FailureNumber::Overflow);
    return std::nullopt;
  }
}

}  // namespace tirmo::testing

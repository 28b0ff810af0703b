// A console cleared in the cycle's 9 on 1, for running one dialogue stage on its own; a terminal
// that disturbs a stage while it waits; and the pieces for writing down the screen a stage should
// leave.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "support/golden.h"
#include "support/scripted_program.h"

namespace tirmo::testing {

struct Dialogue : ScriptedProgram<> {
  Dialogue() { clearAsACycleDoes(); }
};

// A scripted terminal that runs an action once, just before the key with the given index (0 for
// the first) is read: a test can write over the screen or change a file while a stage waits.
class DisturbedTerminal : public ScriptedTerminal {
 public:
  void disturbAt(int keyIndex, std::function<void()> action) {
    disturbAt_ = keyIndex;
    action_ = std::move(action);
  }

  display::Key readKey() override {
    if (keysRead_++ == disturbAt_ && action_) std::exchange(action_, nullptr)();
    return ScriptedTerminal::readKey();
  }

 private:
  int keysRead_ = 0;
  int disturbAt_ = -1;
  std::function<void()> action_;
};

inline constexpr std::uint8_t kWhiteOnBlue = 0x1F;
inline constexpr std::uint8_t kYellowOnBlue = 0x1E;

// Writes code page 437 text into an expected screen.
inline void put(display::ScreenImage& image, int row, int column, std::string_view text,
                std::uint8_t attribute) {
  for (char c : text)
    image.at(row, column++) = {static_cast<std::uint8_t>(c), attribute};
}

// The whole screen, cursor included, with each differing cell named when they differ.
inline ::testing::AssertionResult sameScreen(const display::ScreenImage& expected,
                                             const display::ScreenImage& actual) {
  const std::string differences = describeDifferences(expected, actual);
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\n" << differences;
}

}  // namespace tirmo::testing

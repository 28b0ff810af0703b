// A console on a scripted terminal, cleared in the cycle's 9 on 1, for running one dialogue stage
// on its own; and the pieces for writing down the screen a stage should leave.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/text_console.h"
#include "shell/command_interpreter.h"
#include "support/golden.h"
#include "support/scripted_terminal.h"

namespace tirmo::testing {

struct Dialogue {
  ScriptedTerminal terminal;
  screen::TextConsole console{terminal};
  shell::CommandInterpreter shell{terminal};

  Dialogue() {
    console.setColour(9, 1);
    console.clearScreen();
  }

  // Types the keys and runs the stage; false when it was still waiting for a key at their end.
  template <class Stage>
  bool run(std::string_view keys, Stage stage) {
    terminal.type(keys);
    try {
      stage();
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }
};

inline constexpr std::uint8_t kWhiteOnBlue = 0x1F;
inline constexpr std::uint8_t kYellowOnBlue = 0x1E;

// Writes code page 437 text into an expected screen.
inline void put(screen::ScreenImage& image, int row, int column, std::string_view text,
                std::uint8_t attribute) {
  for (char c : text)
    image.at(row, column++) = {static_cast<std::uint8_t>(c), attribute};
}

// The whole screen, cursor included, with each differing cell named when they differ.
inline ::testing::AssertionResult sameScreen(const screen::ScreenImage& expected,
                                             const screen::ScreenImage& actual) {
  const std::string differences = describeDifferences(expected, actual);
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\n" << differences;
}

}  // namespace tirmo::testing

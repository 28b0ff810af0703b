// Runs the whole program from its first cycle in a fresh temporary directory, on a scripted
// terminal, until it ends or the scripted keys run out; the screen it left is then looked at.
#pragma once

#include <string>
#include <string_view>

#include "display/screen_image.h"
#include "support/scripted_program.h"

namespace tirmo::testing {

enum class RunEnd {
  Ended,          // the user left
  KeysExhausted,  // the program was waiting for a key when the script ran out
  Fatal,          // a failure while recovering ended it; fatalReport is its line
};

struct ProgramRun : ScriptedProgram<> {
  std::string fatalReport;

  RunEnd run(std::string_view keys);
  const display::ScreenImage& screen() const { return console.image(); }
};

}  // namespace tirmo::testing

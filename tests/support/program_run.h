// Runs the whole program from its first cycle in a fresh temporary directory, on a scripted
// terminal, until it ends or the scripted keys run out; the screen it left is then looked at.
#pragma once

#include <string>
#include <string_view>

#include "screen/text_console.h"
#include "support/recording_interpreter.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"

namespace tirmo::testing {

enum class RunEnd {
  Ended,          // the user left
  KeysExhausted,  // the program was waiting for a key when the script ran out
  Fatal,          // a failure while recovering ended it; the report is in fatalReport
};

struct ProgramRun {
  TempDir directory;  // current while the run lasts
  ScriptedTerminal terminal;
  screen::TextConsole console{terminal};
  RecordingInterpreter shell{terminal};  // the real interpreter, its command lines kept
  std::string fatalReport;

  RunEnd run(std::string_view keys);
  const display::ScreenImage& screen() const { return console.image(); }
};

}  // namespace tirmo::testing

// What a stage of the program runs on in a test: a console on a scripted terminal and the command
// interpreter beside it, in a fresh directory that is current while the fixture lasts, so that
// whatever a command line does stays inside it. A test that must disturb the run or see more of it
// puts its own terminal or interpreter in; by default the interpreter keeps its command lines.
#pragma once

#include <string_view>

#include "screen/text_console.h"
#include "support/recording_interpreter.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"

namespace tirmo::testing {

template <class Terminal = ScriptedTerminal, class Interpreter = RecordingInterpreter>
struct ScriptedProgram {
  TempDir directory;
  Terminal terminal;
  screen::TextConsole console{terminal};
  Interpreter shell{terminal};

  // The screen every cycle starts from: cleared in 9 on 1.
  void clearAsACycleDoes() {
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

}  // namespace tirmo::testing

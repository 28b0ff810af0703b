// The calculation cycle: the program's one loop. Every cycle starts from a cleared screen, reads
// the tariffs, takes the entries, shows the charge and waits for Enter (the next cycle) or Esc.
#pragma once

#include "screen/text_console.h"
#include "shell/command_interpreter.h"

namespace tirmo::control {

// Runs cycles from the first until the program ends. Returns when the user leaves; a failure
// while the recovery runs leaves as FatalFailure.
void runProgram(screen::TextConsole& console, shell::CommandInterpreter& shell);

}  // namespace tirmo::control

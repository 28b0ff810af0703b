// Everything one run of the program works with: the console and the command interpreter it was
// started with, the values the stages share, the state of the error trap and the open file.
#pragma once

#include <optional>

#include "control/program_values.h"
#include "screen/text_console.h"
#include "shell/command_interpreter.h"
#include "tariff/tariff_file.h"

namespace tirmo::control {

// Only a failure while the trap is armed enters the recovery; one while it runs ends the program.
enum class TrapState { Disarmed, Armed, Running };

struct Program {
  screen::TextConsole& console;
  shell::CommandInterpreter& shell;
  ProgramValues values;
  TrapState trap = TrapState::Disarmed;
  std::optional<tariff::TariffFile> file1;  // the tariff file, open from its read to the next cycle
};

// Closes file 1 if it is open: at the start of every cycle, in the recovery and at the end.
void closeAllFiles(Program& program);

}  // namespace tirmo::control

// Everything one run of the program works with: the console and the command interpreter it was
// started with, the values the stages share, and the open file.
#pragma once

#include <optional>

#include "control/program_values.h"
#include "screen/text_console.h"
#include "shell/command_interpreter.h"
#include "tariff/tariff_file.h"

namespace tirmo::control {

struct Program {
  screen::TextConsole& console;
  shell::CommandInterpreter& shell;
  ProgramValues values;
  // The tariff file, open from its read until the next cycle closes it.
  std::optional<tariff::TariffFile> file1 = std::nullopt;
};

// Closes file 1 if it is open: at the start of every cycle, in the recovery and at the end.
void closeAllFiles(Program& program);

}  // namespace tirmo::control

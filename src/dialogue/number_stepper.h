// The number stepper: how the user enters the count and the duration. No digits are typed; single
// keys add or take away 1, 10 or 100, and the value is held within 1..99999.
#pragma once

#include <cstdint>

#include "screen/text_console.h"
#include "shell/command_interpreter.h"

namespace tirmo::dialogue {

// Steps the value in place, showing it in yellow at the row and column after every key, and
// returns on Enter with the value shown. Esc runs "mode 80" and ends the program.
void stepEntry(screen::TextConsole& console, shell::CommandInterpreter& shell, std::int32_t& value,
               int row, int column);

}  // namespace tirmo::dialogue

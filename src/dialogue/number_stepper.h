// The number stepper: how the user enters the count and the duration. No digits are typed; single
// keys add or take away 1, 10 or 100, and the value is held within 1..99999.
#pragma once

#include <cstdint>

#include "screen/text_console.h"
#include "shell/command_interpreter.h"

namespace tirmo::dialogue {

// Steps the value from where it stands, showing it in the field's colour (Role::kField) at the row
// and column after every key, and returns the value shown on Enter. Esc runs "mode 80" and ends the
// program.
std::int32_t stepEntry(screen::TextConsole& console, shell::CommandInterpreter& shell,
                       std::int32_t value, int row, int column);

}  // namespace tirmo::dialogue

// The ways the dialogue ends the program. Every Esc but the band prompt's first resets the display
// with "mode 80"; the band prompt's leaves the display as it is.
#pragma once

#include "shell/command_interpreter.h"

namespace tirmo::dialogue {

[[noreturn]] void endAfterMode80(shell::CommandInterpreter& shell);

}  // namespace tirmo::dialogue

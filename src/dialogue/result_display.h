// The result screens: the charge as a Finnish sentence in markkaa and penniä in its result box,
// then the wait for the next calculation.
#pragma once

#include <cstdint>

#include "charge/call_entry.h"
#include "screen/text_console.h"
#include "shell/command_interpreter.h"

namespace tirmo::dialogue {

// Both write the result from callCount, marks and pennies and then wait as waitForNextCycle does;
// they return only when a new cycle is to begin. The long-distance amount line moves left for
// every further digit of marks.
void showLocalResult(screen::TextConsole& console, shell::CommandInterpreter& shell,
                     std::int32_t callCount, const charge::ChargeResult& charge);
void showLongDistanceResult(screen::TextConsole& console, shell::CommandInterpreter& shell,
                            std::int32_t callCount, const charge::ChargeResult& charge);

// Returns on Enter, for the next cycle; Esc runs "mode 80" and ends the program. Every other key
// leaves the result as it is.
void waitForNextCycle(screen::TextConsole& console, shell::CommandInterpreter& shell);

}  // namespace tirmo::dialogue

// The two single-key choices of a cycle: local or long-distance call, and the time-of-day band.
#pragma once

#include <span>
#include <string>

#include "charge/call_entry.h"
#include "screen/text_console.h"
#include "shell/command_interpreter.h"

namespace tirmo::dialogue {

// Asks in the call-type box and writes the answer there in the chosen answer's colour. Esc runs
// "mode 80" and ends the program.
charge::CallType askCallType(screen::TextConsole& console, shell::CommandInterpreter& shell);

// Takes the band, 1..4, from the band box and writes its label again in the field's colour. Esc
// ends the program at once, without "mode 80".
int askBand(screen::TextConsole& console, std::span<const std::string> bandLabels);

}  // namespace tirmo::dialogue

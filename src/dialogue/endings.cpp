/*
 * Runs the display command first, then throws ProgramEnd, which runProgram catches.
 */
#include "dialogue/endings.h"

#include "common/failure.h"

namespace tirmo::dialogue {

void endAfterMode80(shell::CommandInterpreter& shell) {
  shell.runCommand("mode 80");
  throw common::ProgramEnd{};
}

}  // namespace tirmo::dialogue

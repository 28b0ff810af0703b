#include "control/cycle.h"

#include "control/failure.h"
#include "control/program_values.h"

namespace tirmo::control {
namespace {

// Only a failure while the trap is armed enters the recovery; one while it runs ends the program.
enum class TrapState { Disarmed, Armed, Running };

struct Program {
  screen::TextConsole& console;
  shell::CommandInterpreter& shell;
  ProgramValues values;
  TrapState trap = TrapState::Disarmed;
};

void closeAllFiles(Program&) {}

void runStages(Program& program) {
  ProgramValues& values = program.values;
  values.entry.duration = 0;
  values.charge = {};
  values.entry.callCount = 0;
  program.console.setColour(9, 1);
  program.console.clearScreen();
}

void recoverMissingFiles(Program& program) { program.trap = TrapState::Armed; }

// One cycle. It returns when the next cycle is to begin: after Enter on a result screen or after
// the recovery; entering the next cycle abandons everything of this one.
void restartCycle(Program& program) {
  closeAllFiles(program);
  program.trap = TrapState::Armed;
  try {
    runStages(program);
  } catch (const RunTimeFailure&) {
    recoverMissingFiles(program);
  }
}

}  // namespace

void runProgram(screen::TextConsole& console, shell::CommandInterpreter& shell) {
  Program program{console, shell, {}, TrapState::Disarmed};
  try {
    for (;;) restartCycle(program);
  } catch (const ProgramEnd&) {
  }
  closeAllFiles(program);
}

}  // namespace tirmo::control

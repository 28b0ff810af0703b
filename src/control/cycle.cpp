#include "control/cycle.h"

#include "control/failure.h"
#include "control/program.h"
#include "control/recovery.h"
#include "tariff/tariff_reader.h"

namespace tirmo::control {

void closeAllFiles(Program& program) {
  program.file1.reset();
}

namespace {

// Steps 3 to the end of a cycle, in their fixed order.
void runStages(Program& program) {
  ProgramValues& values = program.values;
  values.entry.duration = 0;
  values.charge = {};
  values.entry.callCount = 0;
  program.console.setColour(9, 1);
  program.console.clearScreen();
  tariff::readTariffs(values.tariffs, program.file1);
}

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
  Program program{console, shell, {}, TrapState::Disarmed, std::nullopt};
  try {
    for (;;) restartCycle(program);
  } catch (const ProgramEnd&) {
  }
  closeAllFiles(program);
}

}  // namespace tirmo::control

/*
 * Drives the program as an endless series of calculation cycles, each running from closed files
 * through tariffs, count, call type and duration to the charge. The stages hand their results on
 * through program.values, so their order matters: the duration box needs the final count, and the
 * charge needs all the entries. Only exceptions leave the loop: a RunTimeFailure in a cycle leads
 * to the recovery and then a fresh cycle, while ProgramEnd is caught in runProgram and makes it
 * return.
 */
#include "control/cycle.h"

#include "charge/charge.h"
#include "common/failure.h"
#include "control/program.h"
#include "control/recovery.h"
#include "dialogue/choice_prompts.h"
#include "dialogue/number_stepper.h"
#include "dialogue/result_display.h"
#include "screen/layout.h"
#include "tariff/tariff_reader.h"

namespace tirmo::control {

// Resetting an empty optional does nothing, so this may be called with no file open, as when the
// recovery closes again.
void closeAllFiles(Program& program) {
  program.file1.reset();
}

namespace {

// A cycle once its files are closed: the tariffs read afresh, the questions and the result, in
// their fixed order.
void runStages(Program& program) {
  ProgramValues& values = program.values;
  screen::TextConsole& console = program.console;
  shell::CommandInterpreter& shell = program.shell;
  // The stepper starts from these values, so without the reset the last cycle's numbers would come
  // back; its clamp turns 0 into 1 before the first display.
  values.entry.duration = 0;
  values.charge = {};
  values.entry.callCount = 0;
  console.setColour(screen::Role::kBoxLight, screen::Role::kPanel);
  console.clearScreen();
  tariff::readTariffs(values.tariffs, program.file1);
  screen::paintMainScreen(console, shell);
  screen::clearInnerArea(console);
  screen::paintCountBox(console, values.entry.callCount);
  values.entry.callCount = dialogue::stepEntry(console, shell, values.entry.callCount,
                                               screen::kCountRow, screen::kCountColumn);
  screen::paintCallTypeBox(console);
  values.entry.callType = dialogue::askCallType(console, shell);
  // The column depends on the count just entered, and the stepper below must write at that same
  // column.
  values.durationColumn = screen::paintDurationBox(console, values.entry.callCount);
  values.entry.duration = dialogue::stepEntry(console, shell, values.entry.duration,
                                              screen::kDurationRow, values.durationColumn);
  if (values.entry.callType == charge::CallType::Local) {
    values.charge.chargePennies = charge::computeLocalCharge(values.tariffs, values.entry);
    // The split must follow the computation and precede the display, which reads marks and
    // pennies, not chargePennies.
    charge::splitCharge(values.charge);
    screen::paintLocalResultBox(console);
    dialogue::showLocalResult(console, shell, values.entry.callCount, values.charge);
  } else {
    screen::paintBandBox(console, values.tariffs.bandLabel);
    values.entry.band = dialogue::askBand(console, values.tariffs.bandLabel);
    values.charge.chargePennies =
        charge::computeLongDistanceCharge(values.tariffs, values.entry, values.entry.band);
    screen::paintLongDistanceResultBox(console);
    charge::splitCharge(values.charge);
    dialogue::showLongDistanceResult(console, shell, values.entry.callCount, values.charge);
  }
}

// One cycle. It returns when the next cycle is to begin: after Enter on a result screen or after
// the recovery; entering the next cycle abandons everything of this one.
void restartCycle(Program& program) {
  closeAllFiles(program);
  try {
    runStages(program);
  } catch (const common::RunTimeFailure&) {
    // Called from the handler, so what the recovery throws is not caught here again but goes on to
    // runProgram.
    recoverMissingFiles(program);
  }
}

}  // namespace

void runProgram(screen::TextConsole& console, shell::CommandInterpreter& shell) {
  Program program{console, shell, {}};
  try {
    for (;;)
      restartCycle(program);
  } catch (const common::ProgramEnd&) {
  }
  // Reached only after ProgramEnd; when another exception passes through, the destruction of
  // program releases the file instead.
  closeAllFiles(program);
}

}  // namespace tirmo::control

/*
 * Turns the ways control::runProgram can stop into a RunEnd, keeping a fatal failure's line.
 */
#include "support/program_run.h"

#include "common/failure.h"
#include "control/cycle.h"
#include "messages/messages.h"

namespace tirmo::testing {

RunEnd ProgramRun::run(std::string_view keys) {
  try {
    const bool ended = ScriptedProgram::run(keys, [&] { control::runProgram(console, shell); });
    return ended ? RunEnd::Ended : RunEnd::KeysExhausted;
  } catch (const common::FatalFailure& failure) {
    fatalReport = messages::programLine(failure.report);
    // programLine must give at least one character here, as pop_back on an empty string is
    // undefined.
    fatalReport.pop_back();
    return RunEnd::Fatal;
  }
}

}  // namespace tirmo::testing

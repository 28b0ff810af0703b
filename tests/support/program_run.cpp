#include "support/program_run.h"

#include "common/failure.h"
#include "control/cycle.h"

namespace tirmo::testing {

RunEnd ProgramRun::run(std::string_view keys) {
  terminal.type(keys);
  try {
    control::runProgram(console, shell);
    return RunEnd::Ended;
  } catch (const KeysExhausted&) {
    return RunEnd::KeysExhausted;
  } catch (const common::FatalFailure& failure) {
    fatalReport = failure.report;
    return RunEnd::Fatal;
  }
}

}  // namespace tirmo::testing

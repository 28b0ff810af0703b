#include "control/recovery.h"

namespace tirmo::control {

void recoverMissingFiles(Program& program) {
  program.trap = TrapState::Running;
  closeAllFiles(program);
  program.trap = TrapState::Armed;
}

}  // namespace tirmo::control

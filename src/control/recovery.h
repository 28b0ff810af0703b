// The error trap's recovery: every run-time failure in a cycle ends up here, and is taken as the
// program's files not being in the current directory.
#pragma once

#include "control/program.h"

namespace tirmo::control {

// Explains which files are needed, lets the user leave or name the directory that holds them, and
// makes that directory current. Returns when a new cycle is to begin.
void recoverMissingFiles(Program& program);

}  // namespace tirmo::control

// What must be undone even on a way out where no destructor runs: a signal that ends the program
// from its handler. The file-system edge provides the action (removing the private directory that
// lives at that moment), main.cpp sets it, and the terminal edge's handlers run it before the
// signal's own action; neither edge needs to know the other.
#pragma once

namespace tirmo::common {

// Must be async-signal-safe: it may run inside a signal handler, at any moment.
using AbruptEndAction = void (*)();

void setAbruptEndAction(AbruptEndAction action);

// Runs the action set, if any; async-signal-safe as the action is.
void runAbruptEndAction();

}  // namespace tirmo::common

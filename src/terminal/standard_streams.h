// The terminal on standard input and output, whatever the platform: whether there is one, and its
// size as the platform's edge measures it.
#pragma once

namespace tirmo::terminal {

// Both standard input and standard output must be a terminal (a console on Windows); anything else
// cannot show the picture nor deliver single keys.
bool standardStreamsAreTerminal();

struct TerminalSize {
  int columns;
  int rows;
};

}  // namespace tirmo::terminal

// The terminal's size as the platform's edge measures it, in character cells.
#pragma once

namespace tirmo::terminal {

struct TerminalSize {
  int columns;
  int rows;
};

}  // namespace tirmo::terminal

// The terminal on standard input and output, owned on a POSIX system: raw keyboard input, and the
// terminal given back as it was found on every way out, the signals that end the program and
// std::terminate included, and while the program is stopped from outside. Everything here that a
// signal handler touches is plain values and file descriptors.
#pragma once

#include <string_view>

#include "terminal/presenter.h"

namespace tirmo::terminal {

// Both standard input and standard output must be a terminal; anything else cannot show the
// picture nor deliver single keys.
bool standardStreamsAreTerminal();

struct TerminalSize {
  int columns;
  int rows;
};

// Only one exists at a time: the signal handlers that restore the terminal share its state.
class PosixTty {
 public:
  // Takes over the terminal: raw input with type-ahead kept, and kTakeOver written. Standard input
  // and output must be a terminal.
  PosixTty();
  ~PosixTty() { giveBack(); }
  PosixTty(const PosixTty&) = delete;
  PosixTty& operator=(const PosixTty&) = delete;

  // Gives the terminal back: its settings exactly as found and givingBack() for what the screen
  // shows; the handlers go. Later calls do nothing.
  void giveBack();

  // Writes every byte, with the handled signals kept waiting so that no handler cuts into an
  // escape sequence; then what the screen shows is what the handlers give back.
  void write(std::string_view bytes, Shows shows);
  void write(std::string_view bytes);

  // Readable once a resize or a continuation after a stop has woken the key reader.
  int wakeDescriptor() const;
  // True when woken since the last look.
  bool takeWake();
  // A terminal that does not tell its size is taken to be as large as the picture.
  static TerminalSize measureSize();

  // The terminal is gone (hung up, or cannot even be waited on): the way out of SIGHUP.
  [[noreturn]] static void hungUp();
};

}  // namespace tirmo::terminal

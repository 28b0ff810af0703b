// The terminal on standard input and output, owned on a POSIX system: raw keyboard input, and the
// terminal given back as it was found on every way out, every signal that ends the program and
// std::terminate included, and while the program is stopped from outside. Everything here that a
// signal handler touches is plain values and file descriptors.
#pragma once

#include <signal.h>

#include <optional>
#include <string>
#include <string_view>

#include "terminal/presenter.h"
#include "terminal/terminal_size.h"

namespace tirmo::terminal {

// Only one exists at a time, as debug and test builds assert: the signal handlers that restore the
// terminal share its state.
class PosixTty {
 public:
  // Takes over the terminal: raw input with type-ahead kept, and kTakeOver written ahead of the
  // first bytes written, in the same write. Standard input and output must be a terminal. A
  // terminal that refuses raw mode is left as found, and the program ends with its line
  // (common::FatalFailure).
  //
  // From here until the terminal is given back, the signals that stop or end the program or
  // resize the terminal are held: they come in only while the program waits, for a key
  // (waitForInput) or for a terminal that takes no more output, so that none of their handlers
  // cuts into what the program writes, and no write needs a call to hold them. Their handlers go
  // in as the program first waits, after its first frame; one that comes before waits for them.
  // The signals a faulting instruction raises are never held, and their handlers go in at once.
  PosixTty();
  ~PosixTty() { giveBack(); }
  PosixTty(const PosixTty&) = delete;
  PosixTty& operator=(const PosixTty&) = delete;

  // Gives the terminal back: its settings exactly as found, then givingBack() for what the screen
  // shows; the handlers go and the signals are let through as before. Later calls do nothing. All
  // of it is done whatever fails: a terminal that refused its settings back is the message of the
  // program's line for it (messages::programLine), to be written once it is back.
  std::optional<std::string> giveBack();

  // Writes every byte it can; after them the screen shows `shows`, which is what the signal
  // handlers give back. While the terminal takes no more bytes (flow control, a stalled link) the
  // signals are let through: an ending then gives the terminal back and ends the program, and a
  // stop from outside gives it back until continued, which makes the write incomplete. True when
  // every byte reached the terminal and no stop or continuation came between.
  bool write(std::string_view bytes, Shows shows);

  // Waits, with the signals let through, until standard input has bytes (or has hung up), the
  // timeout has passed (-1: none), or a signal has come in.
  enum class Waited { kInput, kTimedOut, kSignal };
  Waited waitForInput(int timeoutMilliseconds);
  // True when a resize or a continuation after a stop came since the last look. A terminal that
  // refused raw mode again after a continuation ends the program here, with its line.
  bool takeWake();
  // A terminal that does not tell its size is taken to be as large as the picture.
  static TerminalSize measureSize();

  // The terminal is gone (hung up, or cannot even be waited on): the way out of SIGHUP.
  [[noreturn]] static void hungUp();
};

}  // namespace tirmo::terminal

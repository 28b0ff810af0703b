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
  PosixTty();
  ~PosixTty() { giveBack(); }
  PosixTty(const PosixTty&) = delete;
  PosixTty& operator=(const PosixTty&) = delete;

  // Gives the terminal back: its settings exactly as found, then givingBack() for what the screen
  // shows; the handlers go. Later calls do nothing. All of it is done whatever fails: a terminal
  // that refused its settings back is the message of the program's line for it
  // (messages::programLine), to be written once it is back.
  std::optional<std::string> giveBack();

  // One write to the terminal, and what leads up to it, under one hold of the signals that stop
  // or end the program or resize the terminal, so that none of their handlers cuts into it. While
  // the terminal takes no more bytes (flow control, a stalled link) the signals are let through:
  // an ending then gives the terminal back and ends the program, and a stop from outside gives it
  // back until continued, which makes the write incomplete.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // Writes every byte it can; after them the screen shows `shows`, which is what the signal
    // handlers give back. True when every byte reached the terminal and nothing came between
    // since the hold began (a stop from outside, a failed write).
    bool write(std::string_view bytes, Shows shows);

   private:
    sigset_t before_;
    int interruptions_;
  };

  // Readable once a resize or a continuation after a stop has woken the key reader.
  int wakeDescriptor() const;
  // True when woken since the last look. A terminal that refused raw mode again after a
  // continuation ends the program here, with its line.
  bool takeWake();
  // A terminal that does not tell its size is taken to be as large as the picture.
  static TerminalSize measureSize();

  // The terminal is gone (hung up, or cannot even be waited on): the way out of SIGHUP.
  [[noreturn]] static void hungUp();
};

}  // namespace tirmo::terminal

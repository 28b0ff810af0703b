// display::Terminal on a POSIX system: the picture presented on the terminal the program owns, and
// the keys read from it, as they come or as a resize or a continuation wakes the reader.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "common/users_shell.h"
#include "display/terminal.h"
#include "terminal/key_decoder.h"
#include "terminal/posix_tty.h"
#include "terminal/presenter.h"
#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

class PosixTerminal final : public display::Terminal {
 public:
  // Takes over the terminal (PosixTty); the screen stays as it is until the first picture.
  // Standard input and output must be a terminal.
  explicit PosixTerminal(TerminalTraits traits);
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  // A picture made while typed keys are still waiting to be taken is held, not written: the keys
  // after it would change it before anyone could see it. Only the last of such pictures goes out,
  // before the program next waits for a key (or gives the terminal back), so that a burst of keys
  // (a paste, a key held down over a slow link) costs one frame, not one a key.
  void present(const display::ScreenImage& image) override;
  display::Key readKey() override;
  void beep() override;
  void resetDisplay() override;

  // Gives the terminal back: its settings exactly as found, autowrap on, the cursor shown and the
  // colours reset; the picture stays with the cursor on the line below it, unless the display was
  // reset, which leaves the cursor at the top of the cleared screen. Later calls do nothing. A
  // terminal that refused its settings back is reported on standard error once all the rest is
  // back, and nothing is thrown.
  void restore() noexcept;

 private:
  // True when a SIGWINCH or a continuation came since the last look; the size is then read anew.
  bool takeResize();
  // The presenter's bytes written, and the presenter told whether they all reached the terminal.
  void show(const std::string& bytes);
  // The held picture, if any, written.
  void showHeld();

  TerminalTraits traits_;
  PosixTty tty_;
  Presenter presenter_;
  KeyDecoder decoder_;
  // The held picture, in room made at the first burst: 4 KB off the stack of every key.
  std::unique_ptr<display::ScreenImage> held_;
  bool holding_ = false;
  std::chrono::steady_clock::time_point keyDeadline_;
};

// The terminal main.cpp meets on this platform (system_terminal.h).
using SystemTerminal = PosixTerminal;
// The shell a user of this system pastes the checker's repairs into: a POSIX shell.
inline constexpr common::Shell kUsersShell = common::Shell::Posix;

}  // namespace tirmo::terminal

// display::Terminal on Windows: the picture presented on the console the program owns, and the
// keys read from it as key events, as they come or as the window's size changes.
#pragma once

#include "display/terminal.h"
#include "terminal/presenter.h"
#include "terminal/terminal_traits.h"
#include "terminal/windows_console.h"
#include "terminal/windows_keys.h"

namespace tirmo::terminal {

// The console's own traits: it takes every colour as 24 bits and erases in the colours in force;
// UTF-8 when the take-over could set it.
TerminalTraits consoleTraits(bool utf8);

class WindowsTerminal final : public display::Terminal {
 public:
  // Takes over the console (WindowsConsole); the screen stays as it is until the first picture.
  // Standard input and output must be a console. The traits are the console's (consoleTraits),
  // without UTF-8 if the console refuses that code page.
  explicit WindowsTerminal(TerminalTraits traits);

  void present(const display::ScreenImage& image) override;
  display::Key readKey() override;
  void beep() override;
  void resetDisplay() override;

  // Gives the console back, as PosixTerminal::restore gives back the terminal. Later calls do
  // nothing.
  void restore() { console_.giveBack(); }

 private:
  // Reads the window's size anew; true when it changed since the last look.
  bool takeResize();
  void show(const std::string& bytes);
  // Takes the events waiting in the console, keys and resizes.
  void takeEvents();

  WindowsConsole console_;
  TerminalSize size_;
  Presenter presenter_;
  KeyEvents keys_;
  bool cursorVisible_ = false;  // in the picture
  bool cursorShown_ = false;    // by the console's own call; kTakeOver hid it
};

// The terminal main.cpp meets on this platform (system_terminal.h).
using SystemTerminal = WindowsTerminal;
// The commands a user of this system pastes, as the checker's repairs give them: Windows
// PowerShell's.
inline constexpr bool kPowerShellUser = true;

}  // namespace tirmo::terminal

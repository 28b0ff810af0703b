// The console on standard input and output, owned on Windows: key events without echo, line
// editing or Ctrl+C handling, output with virtual-terminal processing in the UTF-8 code page, and
// the console given back exactly as found (its modes, its code pages, its cursor) on every way out:
// the program's own end, a failure, std::terminate, Ctrl+C and Ctrl+Break from outside, the window
// closed, logoff and shutdown.
#pragma once

#include <windows.h>

#include <string_view>

#include "terminal/presenter.h"
#include "terminal/terminal_size.h"
#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

// What the console was found with and is given back with, exactly.
struct ConsoleState {
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  UINT inputCodePage = 0;
  UINT outputCodePage = 0;
  CONSOLE_CURSOR_INFO cursor{};
};

// The state of the console on standard input and output, as far as it can be read.
ConsoleState consoleState();

// Ends the program for a console call that failed: its one line names the call and the system's
// error, and is written once the console is given back (common::FatalFailure).
[[noreturn]] void failConsoleCall(const char* call);

// Only one exists at a time, as debug and test builds assert: the control handler that gives the
// console back shares its state.
class WindowsConsole {
 public:
  // Takes over the console and writes kTakeOver. Standard input and output must be a console.
  WindowsConsole();
  ~WindowsConsole() { giveBack(); }
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  // Whether the console took UTF-8 output; without it the picture uses the line drawing set.
  bool takesUtf8() const;

  // Gives the console back: givingBack() for what the screen shows, then its state as found. Later
  // calls do nothing.
  void giveBack();

  // Writes every byte, with the control handler kept waiting so that it never cuts into an escape
  // sequence; then what the screen shows is what the handler gives back. Whether every byte went
  // out.
  bool write(std::string_view bytes, Shows shows);
  void write(std::string_view bytes);
  // The cursor as the picture has it, through the console's own call as well as the bytes: a
  // console that keeps a cursor of its own (Wine's) shows that one.
  void showCursor(bool visible);

  // The input handle, for waiting on events.
  HANDLE input() const;
  // The visible window of the console; one that does not tell is taken to be the picture's size.
  static TerminalSize measureSize();
};

}  // namespace tirmo::terminal

// The command interpreter that the program's command lines run through. There is no system
// interpreter to hand them to on this platform, so the few commands the program uses are built
// in: renaming a file, running the font loader, resetting the display, and batch files that change
// directory. No line ever reaches a system shell and no file is ever executed.
#pragma once

#include <string_view>

#include "screen/terminal.h"

namespace tirmo::shell {

class CommandInterpreter {
 public:
  explicit CommandInterpreter(screen::Terminal& terminal) : terminal_(terminal) {}
  virtual ~CommandInterpreter() = default;

  // Runs one command line (code page 437) as if typed at the prompt, and returns when it is done.
  // Nothing is reported back: a command that cannot do its work changes nothing. Virtual so that
  // a test can see the command lines and the files they name as they are run.
  virtual void runCommand(std::string_view commandLine);

 private:
  void runLine(std::string_view line, bool inBatch);
  void runBatchFile(std::string_view name);

  screen::Terminal& terminal_;
};

// Runs "mode 80" and ends the program: the way out through every Esc but the band prompt's.
[[noreturn]] void endAfterMode80(CommandInterpreter& shell);

}  // namespace tirmo::shell

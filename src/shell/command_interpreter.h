// The command interpreter that the program's command lines run through. There is no system
// interpreter to hand them to on this platform, so the few commands the program uses are built
// in: the font loader's lines, resetting the display, and batch files that change directory. No
// line ever reaches a system shell, no file is ever executed, and none is ever renamed.
#pragma once

#include <string>
#include <string_view>

#include "display/terminal.h"

namespace tirmo::shell {

class CommandInterpreter {
 public:
  explicit CommandInterpreter(display::Terminal& terminal) : terminal_(terminal) {}
  virtual ~CommandInterpreter() = default;

  // Runs one command line (code page 437) as if typed at the prompt, and returns when it is done.
  // Nothing is reported back: a command that cannot do its work changes nothing. Virtual so that a
  // test can see the command lines and the files they name as they are run.
  virtual void runCommand(std::string_view commandLine);

 private:
  void runLine(std::string_view line, bool inBatch);
  void runBatchFile(std::string_view name);

  display::Terminal& terminal_;
};

}  // namespace tirmo::shell

// The command interpreter that the program's command lines run through. There is no system
// interpreter to hand them to on this platform, so the few commands the program uses are built
// in: renaming a file, running the font loader, resetting the display, and batch files that change
// directory. No line ever reaches a system shell and no file is ever executed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "display/terminal.h"

namespace tirmo::shell {

class CommandInterpreter {
 public:
  explicit CommandInterpreter(display::Terminal& terminal) : terminal_(terminal) {}
  virtual ~CommandInterpreter() = default;

  // Runs one command line (code page 437) as if typed at the prompt, and returns when it is done.
  // Nothing is reported back: a command that cannot do its work changes nothing. A rename fails
  // with PathAccess, before it renames anything, when the system cannot tell the current directory
  // it is remembered by. Virtual so that a test can see the command lines and the files they name
  // as they are run.
  virtual void runCommand(std::string_view commandLine);

 private:
  void runLine(std::string_view line, bool inBatch);
  void runBatchFile(std::string_view name);
  void rename(std::string_view arguments);

  // The file last renamed, by its name before and its full name after: renaming it back to its old
  // name in any letter case gives it that name exactly. The old file system kept one spelling per
  // name, so the font loader's "ren a.com font.dat" must leave FONT.DAT as it was, not make a
  // font.dat. Once the file is called a.com, nothing in the directory tells whether it was
  // FONT.DAT, font.dat or Font.Dat: a new name is taken as typed, and the four letters of a.com
  // could not carry the case of seven anyway. So the interpreter keeps the old spelling itself.
  struct Renamed {
    std::string fromName;
    std::string to;
  };
  std::optional<Renamed> lastRenamed_;

  display::Terminal& terminal_;
};

}  // namespace tirmo::shell

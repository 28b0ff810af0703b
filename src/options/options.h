// The command line, GNU style: --help, --version and --check [--strict] [--quiet] [FILE...];
// without arguments the program starts on the terminal. Reading the arguments touches nothing, so a
// wrong one is told before the terminal is taken over, and the answers work without a terminal too.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace tirmo::options {

enum class Action { Run, Help, Version, Check, Misuse };

struct Command {
  Action action = Action::Run;
  // Check: the files named, "-" for standard input; none for the tariff file the program itself
  // would read.
  std::vector<std::string> files;
  // Misuse: what was wrong, naming the argument, in one line without the program's name, in the
  // user's language.
  std::string problem;
  // Check: a warning fails the check as an error does.
  bool strict = false;
  // Check: the problems alone, without the fields and the summary.
  bool quiet = false;
};

// Where the conventions of the systems differ: a Windows user asks for help with /? or -? as well,
// and finds the manual as a page beside the program, since Windows has no man.
enum class System { Posix, Windows };

// The arguments after the program's name. As with getopt_long, options may come before or after
// the file, short options bundle ("-hV" is "-h" then "-V"), a long option may be shortened while
// it stays unambiguous, its value may follow an "=", and "--" ends the options. --help and
// --version answer at once, whatever follows them.
Command parseArguments(std::span<const char* const> arguments, System system);

// The texts in the user's language (messages/), UTF-8, each ending in a new line.
std::string helpText(System system);
std::string versionText();
// The line for a misuse: the problem and where to look for the right use.
std::string misuseText(const Command& command);

// Exit statuses of the command line, as GNU programs use them.
inline constexpr int kMisuseStatus = 2;

}  // namespace tirmo::options

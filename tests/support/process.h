// A program run without a terminal and without a shell: standard input from /dev/null, what it
// writes on standard output and standard error kept, and how it ended.
#pragma once

#include <string>
#include <vector>

namespace tirmo::testing {

struct ProcessResult {
  int status = 0;  // the exit status, or 128 + n after signal n as a shell gives it
  std::string output;
  std::string errors;  // empty when they were asked to go with the output
};

enum class Errors { Apart, WithOutput };

// The words that start a program built here (the built program, the one without the sanitizers
// for a limit their runtime could not live under, the one installed with its catalogues): in a
// cross build the emulator that runs it and its options, then the program.
std::vector<std::string> builtProgramCommand(const std::string& program);
// The words that start the built program. TIRMO_PROGRAM, when set, gives other words,
// blank-separated: the Windows build's program under Wine, in its console harness
// (tests/tools/console_harness).
std::vector<std::string> programCommand();

// Runs arguments[0], found on PATH, with exactly the environment given (NAME=value each).
ProcessResult runProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment,
                         Errors errors = Errors::Apart);

// The lines of what a program wrote, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

}  // namespace tirmo::testing

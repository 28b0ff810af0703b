// The real command interpreter, with every command line it runs kept, and for a batch file the
// bytes it held at the moment it was run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/command_interpreter.h"

namespace tirmo::testing {

class RecordingInterpreter : public shell::CommandInterpreter {
 public:
  using shell::CommandInterpreter::CommandInterpreter;

  void runCommand(std::string_view commandLine) override;

  std::vector<std::string> lines;       // every command line, in order
  std::vector<std::string> batchFiles;  // the bytes of each batch file, as it was run
  std::vector<std::string> batchPaths;  // where each batch file was
  // Runs after a batch file has been read and before it is run; lets a test disturb the run.
  std::function<void(const std::string& path)> beforeBatch;
};

}  // namespace tirmo::testing

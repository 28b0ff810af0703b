/*
 * Notes each command line before the real interpreter runs it; a batch file is read first, because
 * running it could change or remove it.
 */
#include "support/recording_interpreter.h"

#include <fstream>
#include <iterator>

namespace tirmo::testing {

void RecordingInterpreter::runCommand(std::string_view commandLine) {
  lines.emplace_back(commandLine);
  const std::string line(commandLine);
  // The ending is matched in capitals only, and something must stand before it.
  if (line.size() > 4 && line.substr(line.size() - 4) == ".BAT") {
    std::ifstream file(line, std::ios::binary);
    batchFiles.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    batchPaths.push_back(line);
    if (beforeBatch) beforeBatch(line);
  }
  shell::CommandInterpreter::runCommand(commandLine);
}

}  // namespace tirmo::testing

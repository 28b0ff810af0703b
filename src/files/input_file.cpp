#include "files/input_file.h"

#include "common/failure.h"

namespace tirmo::files {

std::optional<std::string> readWholeFile(const std::string& path) {
  std::optional<InputFile> file;
  try {
    file.emplace(path);
  } catch (const common::RunTimeFailure&) {
    return std::nullopt;
  }
  std::string content;
  char buffer[4096];
  while (const std::size_t count = file->read(buffer, sizeof buffer))
    content.append(buffer, count);
  return content;
}

}  // namespace tirmo::files

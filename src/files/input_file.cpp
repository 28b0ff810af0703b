/*
 * Holds the platform's readSome to the byte count taken at opening, and reads whole files through
 * that limit.
 */
#include "files/input_file.h"

#include <algorithm>

#include "common/failure.h"

namespace tirmo::files {

std::size_t InputFile::read(char* buffer, std::size_t size) {
  if (left_ == 0) return 0;
  // With 5000 bytes left and room for 4096, full reads ask for 4096, then 904.
  const std::size_t count =
      readSome(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, left_)));
  left_ -= count;
  return count;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  // Lives outside the try, so that only a failed open gives nothing.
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

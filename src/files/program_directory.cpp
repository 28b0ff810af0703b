/*
 * Takes the running program's path from the /proc link and drops the file name; a failed or
 * relative result gives nothing.
 */
#include "files/program_directory.h"

#include <system_error>

namespace tirmo::files {

std::optional<std::filesystem::path> programDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return std::nullopt;
  return program.parent_path();
}

}  // namespace tirmo::files

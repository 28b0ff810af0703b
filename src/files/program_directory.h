// Where the running program's file lies, for what is installed beside it.
#pragma once

#include <filesystem>
#include <optional>

namespace tirmo::files {

// The directory of the program's file, links resolved; none where the system does not tell
// (no /proc).
std::optional<std::filesystem::path> programDirectory();

}  // namespace tirmo::files

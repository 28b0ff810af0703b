// Files that no other user may plant or swap: a directory of the program's own, made with
// owner-only access and removed with everything in it, and a write that never follows a link.
// Each operation that fails throws std::system_error with the system's error number.
#pragma once

#include <string>
#include <string_view>

namespace tirmo::files {

// Where private directories are made: $TMPDIR when it names a plain absolute path, else /tmp.
// A file made there may be named on a command line, so the path holds no blank.
std::string temporaryRoot();

class PrivateDirectory {
 public:
  explicit PrivateDirectory(const std::string& root);
  ~PrivateDirectory();
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Creates the file, or empties the one there, and writes the bytes; a link at path is refused.
void writeFile(const std::string& path, std::string_view bytes);

void removeFile(const std::string& path);

}  // namespace tirmo::files

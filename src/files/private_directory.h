// Files that no other user may plant or swap: a directory of the program's own, made with
// owner-only access and removed with everything in it, and a write that never follows a link.
// An operation that cannot be done fails with FileNotFound when a directory on the way is missing,
// DeviceError for an error of the medium, and PathAccess for any other reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tirmo::files {

// Where private directories are made: the directory the environment names for temporary files
// ($TMPDIR on POSIX) when it is a plain absolute path, else the system's own (/tmp). A file made
// there may be named on a command line, so the path holds no blank.
std::string temporaryRoot();

class PrivateDirectory {
 public:
  explicit PrivateDirectory(const std::string& root);
  ~PrivateDirectory();
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;

  const std::string& path() const { return path_; }
  // The path of a file called name inside it. Every file the program puts in the directory is
  // named through this, so that it can be removed by name where a listing is not possible: when
  // no descriptor is left, and in removeLivePrivateDirectory.
  std::string file(std::string_view name);

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// Removes the private directory made last, if it still exists, with the files named through its
// file(): for a way out where no destructor runs, a signal that ends the program.
// Async-signal-safe.
void removeLivePrivateDirectory();

// Creates the file, or empties the one there, and writes the bytes; a link at path is refused.
void writeFile(const std::string& path, std::string_view bytes);

void removeFile(const std::string& path);

}  // namespace tirmo::files

/*
 * Sorts a failed open by cause, from the file's status first and the read permission last.
 */
#include "files/unreadable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tirmo::files {

Unreadable whyUnreadable(const std::string& path) {
  struct stat status {};
  // stat follows links, so a link to nothing counts as Missing.
  if (::stat(path.c_str(), &status) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? Unreadable::Missing : Unreadable::Other;
  }
  if (S_ISDIR(status.st_mode)) return Unreadable::Directory;
  if (!S_ISREG(status.st_mode)) return Unreadable::NotRegular;
  if (::access(path.c_str(), R_OK) != 0) {
    return errno == EACCES ? Unreadable::NoPermission : Unreadable::Other;
  }
  return Unreadable::Other;
}

}  // namespace tirmo::files

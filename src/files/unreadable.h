// Why a file could not be opened for reading, asked of the file system only once the open has
// failed, and without opening it again: so that nothing here waits on a pipe or a device, or
// reads what another file put in its place.
#pragma once

#include <string>

namespace tirmo::files {

enum class Unreadable {
  Missing,       // no such file
  Directory,     // a directory, not a file
  NotRegular,    // a device, a pipe or a socket
  NoPermission,  // a file the user may not read
  Other,         // anything else: a name too long, too many links on the way
};

Unreadable whyUnreadable(const std::string& path);

}  // namespace tirmo::files

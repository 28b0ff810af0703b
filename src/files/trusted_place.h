// Files the program takes its words from, such as the message catalogues, are only as safe as the
// place they lie in: a file that another user could have put there or changed is not to be read.
#pragma once

#include <string>
#include <vector>

namespace tirmo::files {

// Whether nothing at the absolute paths can have been put there or changed by anyone but the
// system's administrator (root) and the owner of the running program's file: every directory
// from the root of the file system to each path, links followed, is owned by one of them and
// writable by no one else, and so is what stands at the path, which must be a regular file (never
// a FIFO or a device, whose open could wait for ever). A sticky directory of root's that all may
// write to, such as /tmp, may be passed through, since no one can replace another's entry there:
// what stands in it must be one of theirs. A path with nothing at it, or missing a directory on
// the way, is trusted when the last directory that does exist is closed to others: no one else
// can make what is missing.
bool onlyTrustedUsersCanChange(const std::vector<std::string>& paths);

}  // namespace tirmo::files

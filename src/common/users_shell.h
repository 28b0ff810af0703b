// The shell the users of a platform paste commands into, if they have one: what each platform's
// edge says of its users, and what the checker writes its repairs for.
#pragma once

namespace tirmo::common {

// A POSIX shell (bash, dash); Windows PowerShell (5.1 and later); or none, as on the web page,
// whose own button makes the repairs the commands would.
enum class Shell { Posix, PowerShell, None };

}  // namespace tirmo::common

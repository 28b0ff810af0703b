// The directories as the program uses them: what a directory holds, changing the current
// directory, and what stands at a path. Paths are UTF-8 text with "/" between names; one
// that begins with "/" starts at the root of the file system (of the current drive, where there
// are drives), any other at the current directory.
//
// Each platform implements these in a file of its own (posix_file_system.cpp); they speak in
// plain values and the program's failures (common/failure.h), never in the system's error numbers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tirmo::files {

// What standard input is, looked at without reading from it: closed (no descriptor or handle
// there), a directory, a terminal, or anything else that can be read (a file, a pipe, a device).
enum class StandardInputKind { Closed, Directory, Terminal, Readable };
StandardInputKind standardInputKind();

// Whether something, of whatever kind, stands at path; a link counts itself, whatever it points to.
bool entryExists(const std::string& path);

// The names of the entries of directory, in no particular order, without "." and "..". A directory
// that cannot be read gives the names read before the failure, or none; whole, when given, tells
// whether every name was read.
std::vector<std::string> entryNames(const std::string& directory, bool* whole = nullptr);

// What path names once links are followed; Unreachable when that cannot be looked at (nothing
// there, a link to nothing, a directory on the way that cannot be searched).
enum class EntryKind { Unreachable, Directory, RegularFile, Other };
EntryKind entryKind(const std::string& path);

// Why the file at path may not be read by this user, in the system's own words; nothing when it
// may.
std::optional<std::string> readRefusal(const std::string& path);

// The absolute path of the directory that holds the running program's file, links followed, for
// what is installed beside it; nothing where the system does not tell (Linux without /proc).
std::optional<std::string> programDirectory();

// Makes path the current directory; false, with the current directory as it was, when it cannot
// be entered.
bool changeDirectory(const std::string& path);

}  // namespace tirmo::files

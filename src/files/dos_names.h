// File names as the old file system matched them: without regard to letter case. On a file
// system that keeps case, a name as typed is used when it exists; otherwise the entry whose name
// differs from it only in letter case, and when several do, the first of them in byte order of
// their names, so that the choice never depends on the order of a directory listing. The rule is
// the same on every platform, built on what file_system.h lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tirmo::files {

// Whether two UTF-8 names are equal when letters A..Z and À..Þ are taken as their small forms.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// The name, as the directory spells it, of the entry called name (UTF-8, no separator) in
// directory, by the rule above.
std::optional<std::string> findEntry(const std::string& directory, std::string_view name);

// The path of name in directory: "./TIRMO.CFG", "/tmp".
std::string joinPath(const std::string& directory, std::string_view name);

// The existing path that path names, component by component by the rule above; nothing when a
// component cannot be found. "." and ".." keep their usual meaning, and empty names between
// separators are none.
std::optional<std::string> resolvePath(const std::string& path);

}  // namespace tirmo::files

#include "files/dos_names.h"

#include <string>
#include <system_error>

#include "common/cp437.h"

namespace tirmo::files {
namespace {

char32_t foldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

// The next character of a name: a whole UTF-8 character, or a lone byte of a name that is not
// valid UTF-8, so that every name compares without loss.
char32_t takeCharacter(std::string_view& name) {
  char32_t c = 0;
  std::size_t used = common::cp437::decodeUtf8(name, c);
  if (used == 0) {
    c = 0x110000 + static_cast<unsigned char>(name.front());
    used = 1;
  }
  name.remove_prefix(used);
  return c;
}

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    if (foldCase(takeCharacter(a)) != foldCase(takeCharacter(b))) return false;
  }
  return a.empty() && b.empty();
}

std::optional<std::filesystem::path> findEntry(const std::filesystem::path& directory,
                                               std::string_view name) {
  std::error_code error;
  const auto exact = directory / std::string(name);
  if (std::filesystem::symlink_status(exact, error).type() !=
          std::filesystem::file_type::not_found &&
      !error) {
    return exact;
  }
  std::optional<std::string> best;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    std::string candidate = it->path().filename().string();
    if (sameNameIgnoringCase(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  if (!best) return std::nullopt;
  return directory / *best;
}

std::optional<std::filesystem::path> resolvePath(const std::filesystem::path& path) {
  std::filesystem::path resolved =
      path.is_absolute() ? path.root_path() : std::filesystem::path(".");
  for (const auto& component : path.relative_path()) {
    const std::string name = component.string();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      resolved /= "..";
      continue;
    }
    auto entry = findEntry(resolved, name);
    if (!entry) return std::nullopt;
    resolved = *entry;
  }
  return resolved;
}

}  // namespace tirmo::files

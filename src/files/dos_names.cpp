#include "files/dos_names.h"

#include <string>

#include "common/cp437.h"
#include "files/file_system.h"

namespace tirmo::files {
namespace {

char32_t foldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  // À (0xC0) becomes à (0xE0); 0xD7 is the multiplication sign, which has no small form.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

// The next character of a name: a whole UTF-8 character, or a lone byte of a name that is not
// valid UTF-8, so that every name compares without loss.
char32_t takeCharacter(std::string_view& name) {
  char32_t c = 0;
  std::size_t used = common::cp437::decodeUtf8(name, c);
  if (used == 0) {
    // Past the last Unicode character, so a lone byte 0xE4 becomes 0x1100E4 and never equals a
    // real ä.
    c = 0x110000 + static_cast<unsigned char>(name.front());
    used = 1;
  }
  name.remove_prefix(used);
  return c;
}

// Whether no other spelling of name comes before it in byte order: no letter in it has a capital
// form it lacks (a capital's bytes are always below its small form's, in as many bytes).
bool isFirstSpelling(std::string_view name) {
  while (!name.empty()) {
    const char32_t c = takeCharacter(name);
    if (c >= 0x20 && foldCase(c - 0x20) == c) return false;  // c is the small form of c - 0x20
  }
  return true;
}

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    if (foldCase(takeCharacter(a)) != foldCase(takeCharacter(b))) return false;
  }
  // A name that is only the beginning of the other does not match.
  return a.empty() && b.empty();
}

// A name that is the first of its spellings (TIRMO.CFG) is what the rule picks whenever the whole
// listing holds it, so the listing alone answers, and the look for the name as typed is left for
// a directory that cannot be listed: a call fewer for the tariff file at every start.
std::optional<std::string> findEntry(const std::string& directory, std::string_view name) {
  const bool first = isFirstSpelling(name);
  if (!first && entryExists(joinPath(directory, name))) return std::string(name);
  bool whole = false;
  std::optional<std::string> best;
  for (std::string& candidate : entryNames(directory, &whole)) {
    if (sameNameIgnoringCase(candidate, name) && (!best || candidate < *best)) {
      best = std::move(candidate);
    }
  }
  if (first && !whole && best != name && entryExists(joinPath(directory, name))) {
    return std::string(name);
  }
  return best;
}

std::string joinPath(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (!path.empty() && path.back() != '/') path += '/';
  return path.append(name);
}

std::optional<std::string> resolvePath(const std::string& path) {
  std::string resolved = path.starts_with('/') ? "/" : ".";
  for (std::string_view rest = path; !rest.empty();) {
    const std::size_t end = std::min(rest.find('/'), rest.size());
    const std::string_view name = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // Appended without a lookup, since entryNames leaves ".." out.
      resolved = joinPath(resolved, name);
      continue;
    }
    const auto entry = findEntry(resolved, name);
    if (!entry) return std::nullopt;
    resolved = joinPath(resolved, *entry);
  }
  return resolved;
}

}  // namespace tirmo::files

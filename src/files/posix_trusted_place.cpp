// trusted_place.h on a POSIX system: each path walked from the root one name at a time with
// lstat, a link's target spliced in where it stands, so that every directory the C library would
// pass through on its way to the file is looked at, and none twice.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/trusted_place.h"

namespace tirmo::files {
namespace {

// Enough for every link of a real path; more is a loop, which the system refuses too (ELOOP).
constexpr int kMostLinks = 40;

// Writable by group or others, so by someone besides the owner.
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

// What a directory on the way lets others do. A sticky directory of root's that others may write
// to (/tmp) is a passage: they may add names to it but cannot remove, rename or replace what
// another user put there, so an entry in it is as safe as its own owner and mode make it; only a
// name that does not stand there yet is open to anyone.
enum class Passage { Untrusted, Closed, Sticky };

class Walk {
 public:
  explicit Walk(std::optional<uid_t> programOwner) : programOwner_(programOwner) {}

  bool trusted(std::string_view path) {
    if (!path.starts_with('/')) return false;
    std::string at = "/";
    if (passageOf(at) == Passage::Untrusted) return false;
    std::string rest(path);
    int links = 0;
    for (;;) {
      const std::size_t start = rest.find_first_not_of('/');
      if (start == std::string::npos) return false;  // a directory, not a file
      rest.erase(0, start);
      const std::size_t end = rest.find('/');
      const std::string name = rest.substr(0, end);
      rest.erase(0, end == std::string::npos ? rest.size() : end);
      const bool last = rest.find_first_not_of('/') == std::string::npos;
      if (name == ".") continue;
      if (name == "..") {
        at = parentOf(at);
        continue;
      }
      std::string next = at;
      if (next != "/") next.push_back('/');
      next += name;
      if (!last && trusted_.contains(next)) {
        at = next;
        continue;
      }
      const bool sticky = trusted_.at(at) == Passage::Sticky;
      struct stat status {};
      if (::lstat(next.c_str(), &status) != 0) return errno == ENOENT && !sticky;
      if (sticky && !ownedByTrustedUser(status)) return false;
      if (S_ISLNK(status.st_mode)) {
        const std::optional<std::string> target = linkTarget(next, status);
        if (!target || ++links > kMostLinks) return false;
        rest.insert(0, 1, '/');
        rest.insert(0, *target);
        if (target->starts_with('/')) at.erase(1);
        continue;
      }
      if (last) return S_ISREG(status.st_mode) && passageOf(status) == Passage::Closed;
      if (!S_ISDIR(status.st_mode)) return true;  // the system's open fails here too (ENOTDIR)
      const Passage passage = passageOf(status);
      if (passage == Passage::Untrusted) return false;
      trusted_.emplace(next, passage);
      at = next;
    }
  }

 private:
  bool ownedByTrustedUser(const struct stat& status) const {
    return status.st_uid == 0 || (programOwner_ && status.st_uid == *programOwner_);
  }

  Passage passageOf(const struct stat& status) const {
    if (!ownedByTrustedUser(status)) return Passage::Untrusted;
    if ((status.st_mode & kWritableByOthers) == 0) return Passage::Closed;
    const bool rootsSticky =
        S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0 && status.st_uid == 0;
    return rootsSticky ? Passage::Sticky : Passage::Untrusted;
  }

  Passage passageOf(const std::string& directory) {
    struct stat status {};
    if (::lstat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
      return Passage::Untrusted;
    const Passage passage = passageOf(status);
    if (passage != Passage::Untrusted) trusted_.emplace(directory, passage);
    return passage;
  }

  static std::string parentOf(const std::string& directory) {
    const std::size_t slash = directory.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : directory.substr(0, slash);
  }

  static std::optional<std::string> linkTarget(const std::string& link, const struct stat& status) {
    std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    return target;
  }

  std::optional<uid_t> programOwner_;
  // The directories found trusted so far, and what each lets others do.
  std::map<std::string, Passage> trusted_;
};

// The owner of the running program's file, who may have installed what lies beside it; nothing
// where the system does not tell (Linux without /proc), and then root alone is trusted.
std::optional<uid_t> programOwner() {
  struct stat status {};
  if (::stat("/proc/self/exe", &status) != 0) return std::nullopt;
  return status.st_uid;
}

}  // namespace

bool onlyTrustedUsersCanChange(const std::vector<std::string>& paths) {
  Walk walk(programOwner());
  for (const std::string& path : paths) {
    if (!walk.trusted(path)) return false;
  }
  return true;
}

}  // namespace tirmo::files

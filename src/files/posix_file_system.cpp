// The file system of a POSIX system: input_file.h, file_system.h and private_directory.h as the
// system's calls do them. The system's error numbers stop here, turned into the program's
// failures.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/failure.h"
#include "files/file_system.h"
#include "files/input_file.h"
#include "files/private_directory.h"

namespace tirmo::files {
namespace {

using common::FailureNumber;

// The failure that an operation on a file or directory fails with, for the system's error.
[[noreturn]] void failWith(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      common::fail(FailureNumber::FileNotFound);
    case EIO:
      common::fail(FailureNumber::DeviceError);
    default:
      common::fail(FailureNumber::PathAccess);
  }
}

int descriptorOf(std::intptr_t handle) {
  return static_cast<int>(handle);
}

// The descriptor of a regular file opened for reading. The open itself must not wait, as it
// would on a pipe with no writer or on some devices; only once the file is known to be regular
// are its reads made blocking again.
int openRegularFile(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    common::fail(errno == ENOENT || errno == ENOTDIR ? FailureNumber::FileNotFound
                                                     : FailureNumber::PathAccess);
  }
  struct stat status {};
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(descriptor);
    common::fail(FailureNumber::PathAccess);
  }
  return descriptor;
}

}  // namespace

InputFile::InputFile(const std::string& path) : handle_(openRegularFile(path)) {}

InputFile::~InputFile() {
  ::close(descriptorOf(handle_));
}

std::size_t InputFile::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(descriptorOf(handle_), buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) common::fail(FailureNumber::DeviceError);
  }
}

bool entryExists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

std::vector<std::string> entryNames(const std::string& directory) {
  std::vector<std::string> names;
  DIR* const listing = ::opendir(directory.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(listing);
  return names;
}

EntryKind entryKind(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return EntryKind::Unreachable;
  if (S_ISDIR(status.st_mode)) return EntryKind::Directory;
  return S_ISREG(status.st_mode) ? EntryKind::RegularFile : EntryKind::Other;
}

std::optional<std::string> readRefusal(const std::string& path) {
  if (::access(path.c_str(), R_OK) == 0) return std::nullopt;
  return std::string(std::strerror(errno));
}

std::string currentDirectory() {
  std::string path(256, '\0');
  while (::getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) common::fail(FailureNumber::PathAccess);
    path.resize(path.size() * 2);
  }
  path.resize(std::strlen(path.c_str()));
  return path;
}

std::optional<std::string> programDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return std::nullopt;
  return program.parent_path().string();
}

bool changeDirectory(const std::string& path) {
  return ::chdir(path.c_str()) == 0;
}

bool renameWithoutReplacing(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ||
         // File systems without an atomic no-replace rename: link fails when the target exists.
         (errno == EINVAL && ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0);
}

std::string temporaryRoot() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir == nullptr || tmpdir[0] != '/') return "/tmp";
  for (const char* c = tmpdir; *c != '\0'; ++c) {
    if (*c <= ' ' || static_cast<unsigned char>(*c) >= 0x7F) return "/tmp";
  }
  return tmpdir;
}

PrivateDirectory::PrivateDirectory(const std::string& root) : path_(root + "/tirmo-XXXXXX") {
  if (::mkdtemp(path_.data()) == nullptr) failWith(errno);
}

PrivateDirectory::~PrivateDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) failWith(errno);
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : EIO;
      ::close(fd);
      failWith(error);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::close(fd) != 0) failWith(errno);
}

void removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) failWith(errno);
}

}  // namespace tirmo::files

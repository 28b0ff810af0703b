// The file system of a POSIX system: input_file.h, file_system.h and private_directory.h as the
// system's calls do them. The system's error numbers stop here, turned into the program's
// failures.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/failure.h"
#include "files/file_system.h"
#include "files/input_file.h"
#include "files/private_directory.h"
#include "files/text_conversion.h"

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

// A regular file opened for reading, and the bytes it holds as it is opened (UINT64_MAX where the
// system gives it no size: the files of /proc say 0, whatever they hold). The open itself must not
// wait, as it would on a pipe with no writer or on some devices; only once the file is known to be
// regular are its reads made blocking again.
struct OpenedFile {
  int descriptor;
  std::uint64_t size;
};

OpenedFile openRegularFile(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    common::fail(errno == ENOENT || errno == ENOTDIR ? FailureNumber::FileNotFound
                                                     : FailureNumber::PathAccess);
  }
  struct stat status {};
  // Opened with no other status flag, so setting none clears O_NONBLOCK alone: there is nothing to
  // ask first (F_GETFL), nor, at offset 0, where the file stands: two calls fewer at start.
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
      ::fcntl(descriptor, F_SETFL, 0) != 0) {
    ::close(descriptor);
    common::fail(FailureNumber::PathAccess);
  }
  return {descriptor,
          status.st_size == 0 ? UINT64_MAX : static_cast<std::uint64_t>(status.st_size)};
}

// What a signal handler may remove of the private directory made last: its path and the paths of
// its files as characters in static storage, published through lock-free atomics, so that nothing
// is allocated or locked on the way out. A path too long to keep here is too long to open anyway.
struct LivePrivateDirectory {
  static constexpr std::size_t kPathRoom = 4096;
  static constexpr std::size_t kFileRoom = 4;
  char directory[kPathRoom]{};
  char files[kFileRoom][kPathRoom]{};
  std::atomic<std::size_t> fileCount{0};
  std::atomic<bool> live{false};
};
constinit LivePrivateDirectory livePrivate;
static_assert(std::atomic<std::size_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

bool keep(char (&room)[LivePrivateDirectory::kPathRoom], const std::string& path) {
  if (path.size() >= sizeof room) return false;
  std::memcpy(room, path.c_str(), path.size() + 1);
  return true;
}

bool isLive(const std::string& path) {
  return livePrivate.live.load() && path == livePrivate.directory;
}

}  // namespace

namespace {

// The bytes of a regular file from where the descriptor stands to its end as it is now (standard
// input may stand anywhere in it); the most there can be for anything else, and for a file the
// system gives no size.
std::uint64_t bytesLeft(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0)
    return UINT64_MAX;
  const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
  if (at < 0 || at > status.st_size) return 0;
  return static_cast<std::uint64_t>(status.st_size - at);
}

}  // namespace

InputFile::InputFile(const std::string& path) {
  const OpenedFile opened = openRegularFile(path);
  handle_ = opened.descriptor;
  left_ = opened.size;
}

// A descriptor of its own, so that the close leaves standard input open.
InputFile::InputFile(StandardInput) : handle_(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)) {
  if (handle_ < 0) common::fail(FailureNumber::PathAccess);
  left_ = bytesLeft(descriptorOf(handle_));
}

InputFile::~InputFile() {
  ::close(descriptorOf(handle_));
}

std::size_t InputFile::readSome(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(descriptorOf(handle_), buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) common::fail(FailureNumber::DeviceError);
  }
}

StandardInputKind standardInputKind() {
  struct stat status {};
  if (::fstat(STDIN_FILENO, &status) != 0) return StandardInputKind::Closed;
  if (S_ISDIR(status.st_mode)) return StandardInputKind::Directory;
  return ::isatty(STDIN_FILENO) == 1 ? StandardInputKind::Terminal : StandardInputKind::Readable;
}

bool entryExists(const std::string& path) {
  struct stat status {};
  return ::lstat(nameForSystem(path).c_str(), &status) == 0;
}

std::vector<std::string> entryNames(const std::string& directory, bool* whole) {
  std::vector<std::string> names;
  if (whole != nullptr) *whole = false;
  DIR* const listing = ::opendir(nameForSystem(directory).c_str());
  if (listing == nullptr) return names;
  // readdir tells the end from a failure by errno alone.
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.push_back(nameFromSystem(name));
    errno = 0;
  }
  if (whole != nullptr) *whole = errno == 0;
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

std::optional<std::string> programDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return std::nullopt;
  return program.parent_path().string();
}

bool changeDirectory(const std::string& path) {
  return ::chdir(nameForSystem(path).c_str()) == 0;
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
  livePrivate.live.store(false);
  if (::mkdtemp(path_.data()) == nullptr) failWith(errno);
  livePrivate.fileCount.store(0);
  if (keep(livePrivate.directory, path_)) livePrivate.live.store(true);
}

PrivateDirectory::~PrivateDirectory() {
  // The files it was asked for first, by name: that takes no descriptor, so the directory goes even
  // when every descriptor the program may have is in use. Anything else in it, by a listing.
  for (const std::string& file : files_)
    ::unlink(file.c_str());
  if (::rmdir(path_.c_str()) != 0 && errno != ENOENT) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  if (isLive(path_)) livePrivate.live.store(false);
}

std::string PrivateDirectory::file(std::string_view name) {
  std::string path = path_ + "/" + std::string(name);
  files_.push_back(path);
  // Kept before the file can exist, so that no moment has it there unknown to the handler.
  const std::size_t count = livePrivate.fileCount.load();
  if (isLive(path_) && count < LivePrivateDirectory::kFileRoom &&
      keep(livePrivate.files[count], path)) {
    livePrivate.fileCount.store(count + 1);
  }
  return path;
}

void removeLivePrivateDirectory() {
  if (!livePrivate.live.exchange(false)) return;
  const std::size_t count = livePrivate.fileCount.load();
  for (std::size_t i = 0; i < count && i < LivePrivateDirectory::kFileRoom; ++i)
    ::unlink(livePrivate.files[i]);
  ::rmdir(livePrivate.directory);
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

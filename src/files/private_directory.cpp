/*
 * Makes and removes a temporary directory and writes files without following a link at the final
 * name. A caller can take the root from temporaryRoot; system errors leave through failWith as
 * exceptions, except in the destructor.
 */
#include "files/private_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tirmo::files {
namespace {

[[noreturn]] void failWith(int error) {
  throw std::system_error(error, std::generic_category());
}

}  // namespace

std::string temporaryRoot() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir == nullptr || tmpdir[0] != '/') return "/tmp";
  for (const char* c = tmpdir; *c != '\0'; ++c) {
    if (*c <= ' ' || static_cast<unsigned char>(*c) >= 0x7F) return "/tmp";
  }
  return tmpdir;
}

PrivateDirectory::PrivateDirectory(const std::string& root) : path_(root + "/tirmo-XXXXXX") {
  // mkdtemp replaces the six X in path_ itself, so path_ then holds the real name.
  if (::mkdtemp(path_.data()) == nullptr) failWith(errno);
}

PrivateDirectory::~PrivateDirectory() {
  // Taking an error code keeps remove_all from throwing file system errors out of the destructor.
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
      // Saved before close, which may change errno; a write of 0 bytes sets none, so EIO stands
      // in.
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

/*
 * Gives a test a directory of its own, current from TempDir's constructor to its destructor, with
 * helpers that turn paths to and from UTF-8 and read files as bytes. The current directory belongs
 * to the whole process, so nested TempDirs must end in the reverse order of their making.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace tirmo::testing {

std::string utf8(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return {text.begin(), text.end()};
}

std::filesystem::path pathOf(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string fileBytes(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, just like an empty file.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A directory of a name not taken before: create_directory reports whether it made it.
std::filesystem::path newDirectory(const std::filesystem::path& parent, std::string_view prefix) {
  std::random_device seed;
  std::mt19937_64 names(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto path = parent / (std::string(prefix) + std::to_string(names() % 1000000000));
    // False means the name was taken, and another is drawn. The canonical form has symbolic links
    // resolved.
    if (std::filesystem::create_directory(path)) return std::filesystem::canonical(path);
  }
  throw std::runtime_error("no new directory in " + parent.string());
}

ScopedTemporaryRoot::ScopedTemporaryRoot(const std::filesystem::path& root) {
  setVariable(root.string().c_str());
}

ScopedTemporaryRoot::~ScopedTemporaryRoot() {
  setVariable(nullptr);
}

// Windows takes the temporary directory from TMP first (GetTempPathW), POSIX from TMPDIR.
void ScopedTemporaryRoot::setVariable(const char* value) {
#if defined(_WIN32)
  ::_putenv_s("TMP", value != nullptr ? value : "");
#else
  if (value != nullptr) {
    ::setenv("TMPDIR", value, 1);
  } else {
    ::unsetenv("TMPDIR");
  }
#endif
}

TempDir::TempDir()
    : path_(newDirectory(std::filesystem::temp_directory_path(), "tirmo-test-")),
      previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  // The directory is left before it is removed, and the owner's rights on it are added back in
  // case a test took them away. Errors are dropped, as a destructor must not throw.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
  const auto file = path_ / pathOf(name);
  // A name such as a/b.txt needs a to exist before the stream can create the file.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string TempDir::read(std::string_view name) const {
  return fileBytes(path_ / pathOf(name));
}

}  // namespace tirmo::testing

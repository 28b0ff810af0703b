// A fresh directory for one test, made current while the test runs and removed afterwards with
// everything in it; the directory that was current before is current again.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tirmo::testing {

// A path as the program's file calls take it: UTF-8 with "/" between names on every platform.
std::string utf8(const std::filesystem::path& path);

// A UTF-8 name or path as a path; on Windows a std::string would be taken in the ANSI code page.
std::filesystem::path pathOf(std::string_view utf8);

// The whole content of a file, byte for byte.
std::string fileBytes(const std::filesystem::path& path);

// A directory of a name not taken before, made below parent.
std::filesystem::path newDirectory(const std::filesystem::path& parent, std::string_view prefix);

// Makes root the directory the program takes for its private directories (files::temporaryRoot)
// while it lasts; then the system's own again.
class ScopedTemporaryRoot {
 public:
  explicit ScopedTemporaryRoot(const std::filesystem::path& root);
  ~ScopedTemporaryRoot();
  ScopedTemporaryRoot(const ScopedTemporaryRoot&) = delete;
  ScopedTemporaryRoot& operator=(const ScopedTemporaryRoot&) = delete;

 private:
  static void setVariable(const char* value);
};

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the directory, byte for byte, making the directories it needs.
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace tirmo::testing

// A fresh directory for one test, made current while the test runs and removed afterwards with
// everything in it; the directory that was current before is current again.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tirmo::testing {

// The whole content of a file, byte for byte.
std::string fileBytes(const std::filesystem::path& path);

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

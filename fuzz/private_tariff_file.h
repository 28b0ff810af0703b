// The tariff file as the program finds it: tirmo.cfg of a private directory made once for the
// run, the directory current only while the code under test reads it, so that the fuzzer's own
// relative paths keep their meaning.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "files/private_directory.h"
#include "fuzz_input.h"

namespace tirmo::fuzz {

inline const std::string& privateDirectory() {
  static const files::PrivateDirectory made(files::temporaryRoot());
  return made.path();
}

// Writes the bytes as the tariff file; returns its path.
inline std::string writeTariffFile(std::string_view bytes) {
  const std::string path = privateDirectory() + "/tirmo.cfg";
  files::writeFile(path, bytes);
  return path;
}

// The private directory as the current one, for as long as this lives.
class InPrivateDirectory {
 public:
  InPrivateDirectory() : previous_(::open(".", O_RDONLY | O_CLOEXEC)) {
    check(previous_ >= 0 && ::chdir(privateDirectory().c_str()) == 0,
          "cannot enter the private directory");
  }
  ~InPrivateDirectory() {
    check(::fchdir(previous_) == 0, "cannot go back to the directory of the run");
    ::close(previous_);
  }
  InPrivateDirectory(const InPrivateDirectory&) = delete;
  InPrivateDirectory& operator=(const InPrivateDirectory&) = delete;

 private:
  int previous_;
};

}  // namespace tirmo::fuzz

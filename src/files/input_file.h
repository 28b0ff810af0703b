// A file opened for reading its bytes in order, as the tariff file and the batch files are read.
// Its paths are UTF-8 text with "/" between names, as every path of the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tirmo::files {

class InputFile {
 public:
  struct StandardInput {};
  // Opens an existing regular file for reading; it is never created or written. A missing file
  // fails with FileNotFound; one that exists but cannot be read as a plain file (a directory, a
  // device, a pipe or socket, no read permission) with PathAccess, without waiting on it.
  explicit InputFile(const std::string& path);
  // Standard input, whatever it is (a pipe, a terminal, a file), read as it comes: one who names
  // it asks to wait for it. Closing the file leaves standard input open.
  explicit InputFile(StandardInput);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads up to size bytes into buffer; how many were read, 0 only at the end of the file. A read
  // error of the medium fails with DeviceError. A regular file ends where it ended when it was
  // opened: what is written to it meanwhile is not read, so a file that grows all the while
  // still ends.
  std::size_t read(char* buffer, std::size_t size);

 private:
  std::size_t readSome(char* buffer, std::size_t size);

  std::intptr_t handle_;  // the platform's own: a descriptor, or a Windows HANDLE
  // The bytes of a regular file still to be read; for anything else, the most there can be.
  std::uint64_t left_ = UINT64_MAX;
};

// The whole content of the regular file at path; nothing when it cannot be opened. A read error
// of the medium fails with DeviceError, as a read does.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace tirmo::files

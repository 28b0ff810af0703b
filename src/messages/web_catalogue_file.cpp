// The C library's way of loading a message catalogue, on the page. Its gettext takes each
// catalogue it finds through __map_file, which emscripten provides as a stub that fails with -1
// where the C library looks for a null pointer, so that any lookup under a locale other than C
// read from address -1 and trapped. This one reads the catalogue from the module's file system
// into memory that stays for the program's life, as the mapping would; a catalogue that cannot be
// read is none.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

extern "C" const unsigned char* __map_file(const char* pathname, std::size_t* size) {
  const int descriptor = ::open(pathname, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status {};
  unsigned char* bytes = nullptr;
  if (::fstat(descriptor, &status) == 0 && status.st_size > 0) {
    const auto length = static_cast<std::size_t>(status.st_size);
    bytes = static_cast<unsigned char*>(std::malloc(length));
    for (std::size_t done = 0; bytes != nullptr && done < length;) {
      const ssize_t count = ::read(descriptor, bytes + done, length - done);
      if (count <= 0) {
        std::free(bytes);
        bytes = nullptr;
      } else {
        done += static_cast<std::size_t>(count);
      }
    }
    if (bytes != nullptr) *size = length;
  }
  ::close(descriptor);
  return bytes;
}

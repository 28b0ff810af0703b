// The page's C library without conversions between character sets. On the page every name and
// text is UTF-8 (the page sets the locale), so posix_text_conversion.cpp never needs one, and the
// C library's conversion with its tables of the East Asian character sets would be half of the
// page's WebAssembly. These stand for it: no conversion opens, as the C library answers for a set
// it lacks, and the callers go on without one.
#include <errno.h>
#include <iconv.h>

#include <cstddef>

extern "C" {

iconv_t iconv_open(const char*, const char*) {
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}

std::size_t iconv(iconv_t, char**, std::size_t*, char**, std::size_t*) {
  errno = EBADF;
  return static_cast<std::size_t>(-1);
}

int iconv_close(iconv_t) {
  return 0;
}

}  // extern "C"

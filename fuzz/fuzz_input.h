// The bytes of one fuzz input taken as the values a target needs: whole numbers of any width and
// runs of bytes. Taking past the end gives zeros and empty runs, so every input is a valid one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace tirmo::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const { return rest_.empty(); }
  std::string_view rest() const { return rest_; }

  template <typename T>
  T take() {
    static_assert(std::is_integral_v<T>);
    std::make_unsigned_t<T> value = 0;
    const std::size_t count = std::min(sizeof(T), rest_.size());
    std::memcpy(&value, rest_.data(), count);
    rest_.remove_prefix(count);
    return static_cast<T>(value);
  }
  // A count 0..limit from one byte, so that short inputs still choose freely.
  std::size_t count(std::size_t limit) { return take<std::uint8_t>() % (limit + 1); }
  std::string_view bytes(std::size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }
  // The bytes up to the next `separator`, which is taken too, or all that is left.
  std::string_view until(char separator) {
    const std::size_t end = std::min(rest_.find(separator), rest_.size());
    const std::string_view taken = rest_.substr(0, end);
    rest_.remove_prefix(std::min(end + 1, rest_.size()));
    return taken;
  }

 private:
  std::string_view rest_;
};

// A failed check: what was expected, printed before the abort that the fuzzer reports.
[[noreturn]] inline void violated(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void check(bool holds, const char* what) {
  if (!holds) violated(what);
}

}  // namespace tirmo::fuzz

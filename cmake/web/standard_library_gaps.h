// The C++20 library parts the program uses that the libc++ of Debian 12's emscripten does not have
// yet, given the standard's meaning and names, each only while the library itself lacks it (its
// feature-test macro unset). The web build includes this header before every source, so the
// sources stay as the other platforms build them.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
#include <cstddef>
#include <memory>
#include <type_traits>
namespace std {
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t count) {
  return unique_ptr<T>(new remove_extent_t<T>[count]);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_ranges)
#include <functional>
#include <iterator>
// The library declares a ranges::find of its own that it leaves out while its ranges are
// unfinished; this one stands beside that.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wshadow"
namespace std::ranges {
// ranges::find over a whole range, with a projection: all the program asks of it.
inline constexpr struct {
  template <class Range, class Value, class Projection = identity>
  constexpr auto operator()(Range&& range, const Value& value, Projection projection = {}) const {
    auto position = std::begin(range);
    const auto end = std::end(range);
    while (position != end && !(std::invoke(projection, *position) == value))
      ++position;
    return position;
  }
} find{};
}  // namespace std::ranges
#pragma clang diagnostic pop
#endif

// The two keys every prompt and the line editor know, by the character codes they deliver; the
// terminal's key readers deliver them by these names too.
#pragma once

#include <cstdint>

namespace tirmo::display {

inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;

}  // namespace tirmo::display

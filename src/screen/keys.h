// The two keys every prompt and the line editor know, by the character codes they deliver.
#pragma once

#include <cstdint>

namespace tirmo::screen {

inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;

}  // namespace tirmo::screen

// The two keys every prompt of the dialogue knows, by the character codes they deliver.
#pragma once

#include <cstdint>

namespace tirmo::dialogue {

inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;

}  // namespace tirmo::dialogue

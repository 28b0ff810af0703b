// Four cells of a row at a time, as one 64-bit word: a cell is its character's byte, then its
// attribute's, with no padding, so that the questions asked of most cells of a screen (is it a
// space, on which background) are asked of four at once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "display/attribute.h"
#include "display/screen_image.h"

namespace tirmo::terminal {

inline constexpr int kCellsAWord = sizeof(std::uint64_t) / sizeof(display::Cell);
static_assert(std::has_unique_object_representations_v<display::Cell> &&
              offsetof(display::Cell, character) == 0 && sizeof(display::Cell) == 2 &&
              std::endian::native == std::endian::little && display::kColumns % kCellsAWord == 0);

// The characters' bytes of the four cells; four spaces; the background bits of their attributes.
inline constexpr std::uint64_t kCharacters = 0x00FF00FF00FF00FF;
inline constexpr std::uint64_t kSpaces = 0x0020002000200020;
inline constexpr std::uint64_t kBackgrounds =
    0x0101010101010101 * display::kBackgroundBits & ~kCharacters;

inline std::uint64_t fourCellsFrom(const display::Cell& first) {
  std::uint64_t four = 0;
  std::memcpy(&four, &first, sizeof four);
  return four;
}

// The background bits of four cells on the background of `attribute`.
inline constexpr std::uint64_t fourOnBackgroundOf(std::uint8_t attribute) {
  return 0x0101010101010101 * (attribute & display::kBackgroundBits) & kBackgrounds;
}

// Whether the four cells are spaces with those background bits. A space is a blank in every
// terminal's glyphs (the row planner asserts it), so such cells are four blanks on them.
inline constexpr bool fourSpacesOn(std::uint64_t four, std::uint64_t backgrounds) {
  return (four & kCharacters) == kSpaces && (four & kBackgrounds) == backgrounds;
}

}  // namespace tirmo::terminal

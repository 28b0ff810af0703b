// The text-mode colours as a terminal is expected to show them, for reading its colours back as
// colour numbers. Kept apart from the renderer's tables, so that a wrong colour there shows here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tirmo::testing {

// As the CGA showed them, numbers 0..15.
inline constexpr std::array<std::uint32_t, 16> kCgaColours{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The 256-colour entries nearest to them, worked out by hand: the cube's levels are 0, 95, 135,
// 175, 215, 255 and the grey ramp's 8, 18, .. 238; 0x55 and 0xAA come closest to 95 and 175, light
// grey and dark grey to the ramp's 168 (248) and 88 (240).
inline constexpr std::array<int, 16> kPaletteEntries{16,  19, 34, 37, 124, 127, 130, 248,
                                                     240, 63, 83, 87, 203, 207, 227, 231};

// The colour number of a 24-bit colour, when it is one of the sixteen.
inline std::optional<int> cgaNumber(std::uint32_t rgb) {
  for (std::size_t number = 0; number < kCgaColours.size(); ++number) {
    if (kCgaColours[number] == rgb) return static_cast<int>(number);
  }
  return std::nullopt;
}

}  // namespace tirmo::testing

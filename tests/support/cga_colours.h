// The text-mode colours as the CGA showed them, numbers 0..15 as 0xRRGGBB. Kept apart from the
// renderer's table, so that a wrong colour there shows in the tests that read a terminal back.
#pragma once

#include <array>
#include <cstdint>

namespace tirmo::testing {

inline constexpr std::array<std::uint32_t, 16> kCgaColours{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace tirmo::testing

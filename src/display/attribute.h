// The text-mode attribute byte each cell of the screen carries, and the one place its bit layout
// is spelt: bits 0..3 the foreground colour, bits 4..6 the background, bit 7 blink.
#pragma once

#include <cstdint>

namespace tirmo::display {

// The text-mode colour numbers. All sixteen are foregrounds; a background is one of the first
// eight.
enum class Colour : std::uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

inline constexpr std::uint8_t kForegroundBits = 0x0F;
inline constexpr std::uint8_t kBackgroundBits = 0x70;
inline constexpr std::uint8_t kBlinkBit = 0x80;
inline constexpr int kBackgroundShift = 4;

inline constexpr int foregroundOf(std::uint8_t attribute) {
  return attribute & kForegroundBits;
}
inline constexpr int backgroundOf(std::uint8_t attribute) {
  return (attribute & kBackgroundBits) >> kBackgroundShift;
}
inline constexpr bool blinks(std::uint8_t attribute) {
  return (attribute & kBlinkBit) != 0;
}

// The attribute of a foreground 0..15 and a background 0..7.
inline constexpr std::uint8_t attributeOf(int foreground, int background, bool blink = false) {
  return static_cast<std::uint8_t>((foreground & kForegroundBits) |
                                   ((background << kBackgroundShift) & kBackgroundBits) |
                                   (blink ? kBlinkBit : 0));
}
inline constexpr std::uint8_t attributeOf(Colour foreground, Colour background) {
  return attributeOf(static_cast<int>(foreground), static_cast<int>(background));
}

// Light grey on black, as the display starts and as it is reset.
inline constexpr std::uint8_t kDefaultAttribute = attributeOf(Colour::kLightGrey, Colour::kBlack);

}  // namespace tirmo::display

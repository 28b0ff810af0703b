// The one place where text-mode colours become terminal colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

// The rendition of a terminal whose colours are not known, in place of an attribute byte.
inline constexpr int kUnknownRendition = -1;

// The background bits of an attribute byte, where they stand: two cells with the same are blanks
// that look the same.
inline constexpr int background(int attribute) {
  return attribute & 0x70;
}

// SGR sequences for attribute bytes (foreground in bits 0..3, background in bits 4..6, blink in
// bit 7) in one colour depth.
class Renditions {
 public:
  explicit Renditions(ColourDepth depth);

  // Appends to out (when given) the shortest SGR sequence that takes the terminal from the
  // rendition `from` (an attribute byte or kUnknownRendition) to `to`, and returns its length:
  // only the parts that change, or the whole rendition from 0 when that is shorter or `from` is
  // not known. Nothing when nothing changes.
  std::size_t change(std::string* out, int from, std::uint8_t to) const;

 private:
  std::array<std::string, 16> foregrounds_;
  std::array<std::string, 8> backgrounds_;
};

}  // namespace tirmo::terminal

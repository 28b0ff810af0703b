// The one place where text-mode colours become terminal colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "display/attribute.h"
#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

// The rendition of a terminal whose colours are not known, in place of an attribute byte.
inline constexpr int kUnknownRendition = -1;

// SGR sequences for attribute bytes (display/attribute.h) in one colour depth.
class Renditions {
 public:
  explicit Renditions(ColourDepth depth);

  // Appends to out (when given) the shortest SGR sequence that takes the terminal from the
  // rendition `from` (an attribute byte or kUnknownRendition) to `to`, and returns its length:
  // only the parts that change, or the whole rendition from 0 when that is shorter or `from` is
  // not known. Nothing when nothing changes.
  std::size_t change(std::string* out, int from, std::uint8_t to) const {
    // Most asks are for the rendition in force, which a plan's every written cell makes: answered
    // here, without a call (the first frame's plan 335 k -> 305 k instructions, callgrind).
    return from == to ? 0 : changeTo(out, from, to);
  }

 private:
  std::size_t changeTo(std::string* out, int from, std::uint8_t to) const;

  std::array<std::string, 16> foregrounds_;
  std::array<std::string, 8> backgrounds_;
  // Their lengths, which a plan asks for at every step it weighs: one cache line, not the twelve
  // of the strings.
  std::array<std::uint8_t, 16> foregroundLengths_{};
  std::array<std::uint8_t, 8> backgroundLengths_{};
};

}  // namespace tirmo::terminal

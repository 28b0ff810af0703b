// The one place where text-mode colours become terminal colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/attribute.h"
#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

// The rendition of a terminal whose colours are not known, in place of an attribute byte.
inline constexpr int kUnknownRendition = -1;

// A colour's SGR parameters, "31" or "38;5;63" or "38;2;255;255;85".
struct ColourParameters {
  std::array<char, 16> characters{};
  std::uint8_t length = 0;
  constexpr std::string_view text() const { return {characters.data(), length}; }
};

// SGR sequences for attribute bytes (display/attribute.h) in one colour depth.
class Renditions {
 public:
  explicit Renditions(ColourDepth depth);

  // The sixteen foregrounds and eight backgrounds of a colour depth, in the order of their
  // numbers in an attribute.
  struct Colours {
    std::array<ColourParameters, 16> foregrounds;
    std::array<ColourParameters, 8> backgrounds;
  };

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

  const Colours* colours_;
};

}  // namespace tirmo::terminal

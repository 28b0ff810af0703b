// The escape sequences (ECMA-48 and the DEC private modes) that more than one part of the terminal
// writes, each spelt once. A run of them that must go out in one write, as a signal handler gives
// the terminal back, is joined when the program is compiled.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tirmo::terminal {

inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kAutowrapOff = "\x1b[?7l";
inline constexpr std::string_view kAutowrapOn = "\x1b[?7h";
inline constexpr std::string_view kResetRendition = "\x1b[0m";
inline constexpr std::string_view kCursorHome = "\x1b[H";
inline constexpr std::string_view kEraseDisplay = "\x1b[2J";
inline constexpr std::string_view kEraseToEndOfLine = "\x1b[K";
inline constexpr std::string_view kLineDrawingSet = "\x1b(0";
inline constexpr std::string_view kAsciiSet = "\x1b(B";

template <const std::string_view&... Parts>
inline constexpr auto kJoinedBytes = [] {
  std::array<char, (Parts.size() + ...)> bytes{};
  std::size_t at = 0;
  for (const std::string_view part : {Parts...}) {
    for (const char byte : part)
      bytes[at++] = byte;
  }
  return bytes;
}();

// The parts one after another, as one constant.
template <const std::string_view&... Parts>
inline constexpr std::string_view kJoined{kJoinedBytes<Parts...>.data(),
                                          kJoinedBytes<Parts...>.size()};

}  // namespace tirmo::terminal

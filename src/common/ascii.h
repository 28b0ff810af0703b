// The letters and digits of ASCII, whatever the C library's locale says: the names compared with
// them (codesets, languages) are ASCII, and the C library's tables would be a page more to fault
// in at start.
#pragma once

namespace tirmo::common {

constexpr bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool isAsciiLetterOrDigit(char c) {
  return isAsciiDigit(c) || (asciiLower(c) >= 'a' && asciiLower(c) <= 'z');
}

}  // namespace tirmo::common

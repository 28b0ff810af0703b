// What bytes written to a terminal or a report must be: UTF-8 where it takes UTF-8, plain ASCII
// where it does not.
#pragma once

#include <cstdint>
#include <string_view>

namespace tirmo::fuzz {

// Strict UTF-8: no overlong forms, surrogates or values above U+10FFFF.
inline bool validUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    std::size_t length = 1;
    char32_t value = lead;
    if (lead >= 0xF8) {
      return false;  // no lead byte: F8 and above begin no character
    } else if (lead >= 0xF0) {
      length = 4, value = lead & 0x07u;
    } else if (lead >= 0xE0) {
      length = 3, value = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
      length = 2, value = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(bytes[i + k]);
      if ((next & 0xC0u) != 0x80) return false;
      value = value << 6 | (next & 0x3Fu);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

inline bool ascii(std::string_view bytes) {
  for (char byte : bytes)
    if (static_cast<std::uint8_t>(byte) >= 0x80) return false;
  return true;
}

}  // namespace tirmo::fuzz

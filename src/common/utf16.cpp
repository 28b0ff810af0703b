#include "common/utf16.h"

#include "common/cp437.h"

namespace tirmo::common::utf16 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A surrogate in the three-byte form UTF-8 keeps out (ED A0..BF xx): strict decoding refuses it,
// but a name read from the system may hold one, and it must come back as the unit it was.
std::size_t lengthOfSurrogate(std::string_view text, char32_t& unit) {
  if (text.size() < 3 || static_cast<unsigned char>(text[0]) != 0xED) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  const auto third = static_cast<unsigned char>(text[2]);
  if (second < 0xA0 || second > 0xBF || third < 0x80 || third > 0xBF) return 0;
  unit = 0xD000 | (char32_t{second} & 0x3F) << 6 | (char32_t{third} & 0x3F);
  return 3;
}

}  // namespace

std::u16string fromUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t c = 0;
    std::size_t used = cp437::decodeUtf8(utf8, c);
    if (used == 0) used = lengthOfSurrogate(utf8, c);
    if (used == 0) {
      c = kReplacement;
      used = 1;
    }
    utf8.remove_prefix(used);
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 | c >> 10));
      out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
    }
  }
  return out;
}

std::string toUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10 | (char32_t{utf16[++i]} - 0xDC00));
    }
    // A lone surrogate goes out as its three bytes, like any other unit below U+10000.
    cp437::appendUtf8(out, c);
  }
  return out;
}

}  // namespace tirmo::common::utf16

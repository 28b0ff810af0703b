#include "common/cp437.h"

#include <algorithm>
#include <array>

namespace tirmo::common::cp437 {
namespace {

// The chart, one row of sixteen codes per line: 0x00 at the top left, 0xFF at the bottom right.
constexpr std::u32string_view kChart =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./"
    U"0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNO"
    U"PQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmno"
    U"pqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(kChart.size() == 256, "code page 437 has 256 codes");

struct CodeOf {
  char32_t codePoint;
  std::uint8_t code;
  constexpr auto operator<=>(const CodeOf&) const = default;
};

// The chart's characters outside ASCII by code point, each with its lowest code after 0x00, so
// that text is converted by a binary search: the screens are drawn from UTF-8 text, and a search
// along the chart on every character was a good part of the start-up.
constexpr auto kBeyondAscii = static_cast<std::size_t>(
    std::count_if(kChart.begin() + 1, kChart.end(), [](char32_t c) { return c >= 128; }));
constexpr auto kCodesByCodePoint = [] {
  std::array<CodeOf, kBeyondAscii> codes{};
  std::size_t count = 0;
  for (std::size_t i = 1; i < kChart.size(); ++i) {
    if (kChart[i] >= 128) codes[count++] = {kChart[i], static_cast<std::uint8_t>(i)};
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}();

}  // namespace

char32_t toCodePoint(std::uint8_t byte) {
  return kChart[byte];
}

std::uint8_t fromCodePoint(char32_t codePoint) {
  if (codePoint < 128) return static_cast<std::uint8_t>(codePoint);
  const auto found =
      std::lower_bound(kCodesByCodePoint.begin(), kCodesByCodePoint.end(), CodeOf{codePoint, 0});
  return found != kCodesByCodePoint.end() && found->codePoint == codePoint ? found->code : 0;
}

// The bytes are put together first and appended at once: every cell of every frame passes here.
void appendUtf8(std::string& out, char32_t c) {
  char bytes[4];
  std::size_t length = 0;
  auto put = [&](unsigned value) { bytes[length++] = static_cast<char>(value); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  out.append(bytes, length);
}

std::string toUtf8(std::string_view bytes) {
  std::string out;
  for (char byte : bytes)
    appendUtf8(out, toCodePoint(static_cast<std::uint8_t>(byte)));
  return out;
}

std::string toUtf8FileName(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) {
    auto code = static_cast<std::uint8_t>(byte);
    appendUtf8(out, code < 32 || code == 127 ? char32_t{code} : toCodePoint(code));
  }
  return out;
}

std::size_t decodeUtf8(std::string_view text, char32_t& codePoint) {
  if (text.empty()) return 0;
  auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length;
  char32_t value;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  // Bytes from outside (a file, a name) may hold forms no encoder writes: a character in more
  // bytes than it needs would compare equal to its short form, and a surrogate or a value past
  // U+10FFFF is no character at all. None of them is taken as one.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
    return 0;
  }
  codePoint = value;
  return length;
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    char32_t c = 0;
    std::size_t used = decodeUtf8(utf8, c);
    if (used == 0) {
      c = 0;
      used = 1;
    }
    out.push_back(static_cast<char>(fromCodePoint(c)));
    utf8.remove_prefix(used);
  }
  return out;
}

}  // namespace tirmo::common::cp437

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

// The well-formed sequences by their lead byte: the range the second byte must lie in narrows
// after E0, ED, F0 and F4, which is what keeps out the overlong forms, the surrogates and the
// values past U+10FFFF.
Utf8Unit readUtf8(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80) return {1, true, false, lead};
  std::size_t length = 0;
  char32_t value = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {1, false, false, 0};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == text.size()) return {i, false, true, 0};
    const auto next = static_cast<std::uint8_t>(text[i]);
    if (next < low || next > high) return {i, false, false, 0};
    value = (value << 6) | (next & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  return {length, true, false, value};
}

std::size_t decodeUtf8(std::string_view text, char32_t& codePoint) {
  if (text.empty()) return 0;
  const Utf8Unit unit = readUtf8(text);
  if (!unit.valid) return 0;
  codePoint = unit.codePoint;
  return unit.length;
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

// Code page 437, the character set of every text the program stores, compares, shows and writes.
// The model keeps code page 437 bytes; only the edges (terminal, file names, source literals)
// convert to and from Unicode, and they all do it through this one table.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tirmo::common::cp437 {
namespace chart {

// The chart, one row of sixteen codes per line: 0x00 at the top left, 0xFF at the bottom right.
inline constexpr std::u32string_view kChart =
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
inline constexpr auto kBeyondAscii = static_cast<std::size_t>(
    std::count_if(kChart.begin() + 1, kChart.end(), [](char32_t c) { return c >= 128; }));
inline constexpr auto kCodesByCodePoint = [] {
  std::array<CodeOf, kBeyondAscii> codes{};
  std::size_t count = 0;
  for (std::size_t i = 1; i < kChart.size(); ++i) {
    if (kChart[i] >= 128) codes[count++] = {kChart[i], static_cast<std::uint8_t>(i)};
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}();

}  // namespace chart

// The Unicode character shown for a code page 437 byte. Codes 0..31 are their screen symbols
// (smiley, card suits, arrows), 0 a blank.
constexpr char32_t toCodePoint(std::uint8_t byte) {
  return chart::kChart[byte];
}

// The code page 437 byte of a Unicode character, or 0 when code page 437 lacks it.
constexpr std::uint8_t fromCodePoint(char32_t codePoint) {
  if (codePoint < 128) return static_cast<std::uint8_t>(codePoint);
  const auto found = std::lower_bound(chart::kCodesByCodePoint.begin(),
                                      chart::kCodesByCodePoint.end(), chart::CodeOf{codePoint, 0});
  return found != chart::kCodesByCodePoint.end() && found->codePoint == codePoint ? found->code : 0;
}

// The UTF-8 encoding of a code point: its bytes, the first `length` of them.
struct Utf8Bytes {
  std::array<char, 4> bytes{};
  std::size_t length = 0;
};

constexpr Utf8Bytes encodeUtf8(char32_t c) {
  Utf8Bytes encoded;
  auto put = [&](unsigned value) { encoded.bytes[encoded.length++] = static_cast<char>(value); };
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
  return encoded;
}

// Appends the UTF-8 encoding of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

// A code page 437 text as UTF-8, every byte as its screen symbol.
std::string toUtf8(std::string_view bytes);

// A code page 437 text as a UTF-8 file name: bytes below 32 and 127 stay the control characters
// they are, since a name holds no screen symbols.
std::string toUtf8FileName(std::string_view bytes);

// One UTF-8 character at the start of a text that is not empty, checked strictly: no overlong
// forms, surrogates or values above U+10FFFF, since bytes from outside (a file, a name, a
// terminal) may hold forms no encoder writes, and a long form would compare equal to its short one.
struct Utf8Unit {
  // The character's bytes; for a broken one its longest valid beginning, or the single stray byte:
  // the unit the Unicode standard recommends one replacement character for.
  std::size_t length = 0;
  bool valid = false;
  // Broken only because the text ends inside a valid beginning: more bytes may complete it.
  bool cutShort = false;
  char32_t codePoint = 0;  // when valid
};

// The well-formed sequences by their lead byte: the range the second byte must lie in narrows
// after E0, ED, F0 and F4, which is what keeps out the overlong forms, the surrogates and the
// values past U+10FFFF.
constexpr Utf8Unit readUtf8(std::string_view text) {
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

// Decodes one UTF-8 character at the start of text; returns how many bytes it took (0 when the
// bytes are not a complete, valid UTF-8 sequence) and stores the code point.
constexpr std::size_t decodeUtf8(std::string_view text, char32_t& codePoint) {
  if (text.empty()) return 0;
  const Utf8Unit unit = readUtf8(text);
  if (!unit.valid) return 0;
  codePoint = unit.codePoint;
  return unit.length;
}

// The code page 437 byte of the UTF-8 character text begins with, which it takes off the text; a
// character code page 437 lacks, or a broken one, is 0.
constexpr std::uint8_t takeCharacter(std::string_view& utf8) {
  char32_t c = 0;
  std::size_t used = decodeUtf8(utf8, c);
  if (used == 0) {
    c = 0;
    used = 1;
  }
  utf8.remove_prefix(used);
  return fromCodePoint(c);
}

// A UTF-8 text as code page 437 bytes; a character code page 437 lacks becomes 0. This is how the
// program's own texts, kept readable in the source, become the bytes it works with.
std::string fromUtf8(std::string_view utf8);

// A text of the program's own, written readable in UTF-8 in the source and made code page 437
// bytes by the compiler (`converted`, `append` in a constant), so that nothing is converted
// while the program runs.
template <std::size_t Capacity>
struct Text {
  std::array<char, Capacity> bytes{};
  std::size_t length = 0;

  constexpr std::string_view view() const { return {bytes.data(), length}; }
  constexpr operator std::string_view() const { return view(); }

  // In a constant, a text that outgrows the capacity does not compile.
  constexpr Text& append(std::string_view utf8, int times = 1) {
    for (; times > 0; --times) {
      for (std::string_view rest = utf8; !rest.empty();) {
        if (length == Capacity) throw "the text outgrows its capacity";
        bytes[length++] = static_cast<char>(takeCharacter(rest));
      }
    }
    return *this;
  }
};

template <std::size_t Capacity>
consteval Text<Capacity> converted(std::string_view utf8) {
  return Text<Capacity>{}.append(utf8);
}

}  // namespace tirmo::common::cp437

#include "terminal/glyphs.h"

#include <string_view>

#include "common/cp437.h"

namespace tirmo::terminal {
namespace {

// Laid out as the code page 437 chart, sixteen codes a line, 0x00 top left. The line drawing set
// has only single lines, so double lines become single ones; shades are its checkerboard, and it
// also has the diamond, the centred dot, degree, plus-minus, less and greater or equal, pi and the
// pound sign. Letters lose their accents; the rest is the nearest-looking ASCII.
constexpr std::string_view kCharacters =
    " oo*`**~#o#o+***"
    "><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUc}YPf"
    "aiounNao?--%%!<>"
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl#####"
    "aBG{SsutFOOd8fen"
    "=gzy()/~f~~vn2# ";

// 'L' where the character above is taken from the line drawing set.
constexpr std::string_view kLineDrawing =
    "....L..L........"
    "................"
    "................"
    "................"
    "................"
    "................"
    "................"
    "................"
    "................"
    "............L..."
    "................"
    "LLLLLLLLLLLLLLLL"
    "LLLLLLLLLLLLLLLL"
    "LLLLLLLLLLL....."
    "...L............"
    ".LLL....LLL.....";

static_assert(kCharacters.size() == 256 && kLineDrawing.size() == 256, "one entry per code");

// ISO 8859-1 is Unicode's first 256 characters; ISO 8859-15 puts other characters in eight of its
// places (€ Š š Ž ž Œ œ Ÿ), taking from it ¤ ¦ ¨ ´ ¸ ¼ ½ ¾.
constexpr std::u32string_view kNotInLatin9 = U"¤¦¨´¸¼½¾";

// The set's byte for a character, where the set has it beyond ASCII; 0 where it has not.
unsigned char eightBitByte(char32_t character, EightBitSet set) {
  if (set == EightBitSet::None || character < 0xA0 || character > 0xFF) return 0;
  if (set == EightBitSet::Latin9 && kNotInLatin9.find(character) != std::u32string_view::npos)
    return 0;
  return static_cast<unsigned char>(character);
}

// The letters of the program's texts that are not ASCII.
constexpr std::u32string_view kFinnishLetters = U"äöåÄÖÅ";

}  // namespace

NarrowGlyph narrowGlyph(std::uint8_t code, EightBitSet set) {
  if (const unsigned char byte = eightBitByte(common::cp437::toCodePoint(code), set); byte != 0)
    return {static_cast<char>(byte), false};
  return {kCharacters[code], kLineDrawing[code] == 'L'};
}

// Any other byte passes as it is: a message may quote a name or an argument in the user's own
// encoding.
std::string forTerminal(std::string_view utf8, const TerminalTraits& traits) {
  if (traits.utf8) return std::string(utf8);
  std::string text;
  while (!utf8.empty()) {
    char32_t letter = 0;
    const std::size_t length = common::cp437::decodeUtf8(utf8, letter);
    if (length != 0 && kFinnishLetters.find(letter) != std::u32string_view::npos) {
      text.push_back(
          narrowGlyph(common::cp437::fromCodePoint(letter), traits.eightBitSet).character);
      utf8.remove_prefix(length);
    } else {
      text.push_back(utf8.front());
      utf8.remove_prefix(1);
    }
  }
  return text;
}

}  // namespace tirmo::terminal

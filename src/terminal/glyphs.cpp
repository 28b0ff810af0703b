#include "terminal/glyphs.h"

#include <string_view>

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

}  // namespace

NarrowGlyph narrowGlyph(std::uint8_t code) {
  return {kCharacters[code], kLineDrawing[code] == 'L'};
}

}  // namespace tirmo::terminal

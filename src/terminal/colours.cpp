/*
 * Turns text-mode attributes into the terminal sequences that select their colours and blinking.
 * The parameters of each colour are worked out at compile time, one table for each of three colour
 * depths, from a single list of sixteen colours. A Renditions object points at the table of its
 * depth, and changeTo picks strings from it, choosing between a full rendition and just the parts
 * that differ from the previous one. Its length is summed before anything is written, so a caller
 * can ask for the cost alone.
 */
#include "terminal/colours.h"

#include <array>
#include <string_view>

#include "terminal/sequences.h"

namespace tirmo::terminal {
namespace {

// Holds a colour in both forms the depths need: ansi serves Basic, while red, green and blue are
// sent as they are for TrueColour and matched against the palette for Palette256.
struct DosColour {
  int ansi;  // the ECMA-48 colour 0..7; the text-mode and ECMA-48 orders swap red and blue
  int red, green, blue;  // the colour as the CGA showed it
};

// Numbers 8..15 are the bright forms of 0..7.
constexpr std::array<DosColour, 16> kDosColours{{
    {0, 0x00, 0x00, 0x00},  // black
    {4, 0x00, 0x00, 0xAA},  // blue
    {2, 0x00, 0xAA, 0x00},  // green
    {6, 0x00, 0xAA, 0xAA},  // cyan
    {1, 0xAA, 0x00, 0x00},  // red
    {5, 0xAA, 0x00, 0xAA},  // magenta
    {3, 0xAA, 0x55, 0x00},  // brown
    {7, 0xAA, 0xAA, 0xAA},  // light grey
    {0, 0x55, 0x55, 0x55},  // dark grey
    {4, 0x55, 0x55, 0xFF},  // light blue
    {2, 0x55, 0xFF, 0x55},  // light green
    {6, 0x55, 0xFF, 0xFF},  // light cyan
    {1, 0xFF, 0x55, 0x55},  // light red
    {5, 0xFF, 0x55, 0xFF},  // light magenta
    {3, 0xFF, 0xFF, 0x55},  // yellow
    {7, 0xFF, 0xFF, 0xFF},  // white
}};

// An entry 16..255 of the 256-colour palette: the 6x6x6 cube, then the grey ramp.
constexpr std::array<int, 3> paletteColour(int index) {
  // The ramp has to be split off first, as the cube arithmetic below holds only for 16..231.
  // Entries 232..255 give greys 8 to 238 in steps of 10.
  if (index >= 232) {
    int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  // The cube's levels are uneven: 0, 95, 135, 175, 215, 255. Entry 130 is cube 114, steps 3, 1, 0,
  // hence 175, 95, 0.
  auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
  int cube = index - 16;
  return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

// The entries 0..15 are left out: themes recolour them, and the point is the CGA's look.
constexpr int nearestPaletteEntry(const DosColour& colour) {
  // Searches by squared distance. Brown (170, 85, 0) lands on entry 130 at distance 25 + 100 =
  // 125; light grey lands on 248, the ramp's 168, at 12, ahead of the cube's 175 at 75.
  int best = 16;
  int bestDistance = -1;
  for (int index = 16; index < 256; ++index) {
    auto [r, g, b] = paletteColour(index);
    int distance = (r - colour.red) * (r - colour.red) + (g - colour.green) * (g - colour.green) +
                   (b - colour.blue) * (b - colour.blue);
    // A negative distance means nothing has been measured yet. The strict comparison keeps the
    // lowest entry on a tie.
    if (bestDistance < 0 || distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

constexpr auto kPaletteEntries = [] {
  std::array<int, 16> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i)
    entries[i] = nearestPaletteEntry(kDosColours[i]);
  return entries;
}();

// A colour's SGR parameters ("38;2;255;255;85" at the longest), made by the compiler: made at
// every start, the 24 of 24-bit colour were 18 k instructions, 256 colours' 8 k (callgrind).
constexpr void appendDecimal(ColourParameters& to, int n) {
  // Right for 0..999 only. The tens digit is tested against n itself, not against its own value,
  // so that 105 keeps its inner zero.
  if (n >= 100) to.characters[to.length++] = static_cast<char>('0' + n / 100);
  if (n >= 10) to.characters[to.length++] = static_cast<char>('0' + n / 10 % 10);
  to.characters[to.length++] = static_cast<char>('0' + n % 10);
}

constexpr void appendText(ColourParameters& to, std::string_view text) {
  for (const char character : text)
    to.characters[to.length++] = character;
}

constexpr ColourParameters colourParameters(int number, bool foreground, ColourDepth depth) {
  const DosColour& colour = kDosColours[static_cast<std::size_t>(number)];
  ColourParameters parameters;
  switch (depth) {
    case ColourDepth::TrueColour:
      appendText(parameters, foreground ? "38;2;" : "48;2;");
      appendDecimal(parameters, colour.red);
      appendText(parameters, ";");
      appendDecimal(parameters, colour.green);
      appendText(parameters, ";");
      appendDecimal(parameters, colour.blue);
      return parameters;
    case ColourDepth::Palette256:
      appendText(parameters, foreground ? "38;5;" : "48;5;");
      appendDecimal(parameters, kPaletteEntries[static_cast<std::size_t>(number)]);
      return parameters;
    case ColourDepth::Basic:
      // Leaves the switch for the short codes below, the one depth that doesn't use the RGB
      // values.
      break;
  }
  // Bright foregrounds have their own range, so light red (12, ansi 1) gives 91 and red (4) gives
  // 31. Backgrounds count from 40 whatever the number.
  const int first = !foreground ? 40 : number >= 8 ? 90 : 30;
  appendDecimal(parameters, first + colour.ansi);
  return parameters;
}

constexpr Renditions::Colours coloursOf(ColourDepth depth) {
  Renditions::Colours colours;
  for (std::size_t number = 0; number < colours.foregrounds.size(); ++number)
    colours.foregrounds[number] = colourParameters(static_cast<int>(number), true, depth);
  for (std::size_t number = 0; number < colours.backgrounds.size(); ++number)
    colours.backgrounds[number] = colourParameters(static_cast<int>(number), false, depth);
  return colours;
}

// These tables have static storage, so the pointer a Renditions object keeps to one of them stays
// valid for the whole run.
constexpr Renditions::Colours kBasicColours = coloursOf(ColourDepth::Basic);
constexpr Renditions::Colours kPaletteColours = coloursOf(ColourDepth::Palette256);
constexpr Renditions::Colours kTrueColours = coloursOf(ColourDepth::TrueColour);

}  // namespace

Renditions::Renditions(ColourDepth depth)
    : colours_(depth == ColourDepth::TrueColour   ? &kTrueColours
               : depth == ColourDepth::Palette256 ? &kPaletteColours
                                                  : &kBasicColours) {}

// With a null out, returns the length and writes nothing; otherwise appends exactly that many
// characters. The sums must therefore stay in step with the add calls below.
std::size_t Renditions::changeTo(std::string* out, int from, std::uint8_t to) const {
  const auto foregroundNumber = static_cast<std::size_t>(display::foregroundOf(to));
  const auto backgroundNumber = static_cast<std::size_t>(display::backgroundOf(to));
  const ColourParameters& foreground = colours_->foregrounds[foregroundNumber];
  const ColourParameters& background = colours_->backgrounds[backgroundNumber];
  const std::size_t foregroundLength = foreground.length;
  const std::size_t backgroundLength = background.length;
  const bool blink = display::blinks(to);
  // The whole rendition: 0 clears whatever else the terminal had, then both colours.
  const std::size_t whole = kRenditionReset.size() + 1 + foregroundLength + 1 + backgroundLength +
                            (blink ? 1 + kBlinkOn.size() : 0);
  // One more than whole, so an unknown previous rendition always gets the full form.
  std::size_t parts = whole + 1;
  bool changesForeground = false, changesBackground = false, changesBlink = false;
  if (from != kUnknownRendition) {
    const auto was = static_cast<std::uint8_t>(from);
    changesForeground = display::foregroundOf(was) != display::foregroundOf(to);
    changesBackground = display::backgroundOf(was) != display::backgroundOf(to);
    changesBlink = display::blinks(was) != blink;
    // Each changed part is counted with a separator, and the final 1 takes back the one the first
    // part lacks. If nothing changed, the unsigned result wraps to the largest value and the full
    // form is written.
    parts = (changesForeground ? foregroundLength + 1 : 0) +
            (changesBackground ? backgroundLength + 1 : 0) +
            (changesBlink ? (blink ? kBlinkOn.size() : kBlinkOff.size()) + 1 : 0) - 1;
  }
  // Equal lengths go to the full form, which doesn't depend on what the terminal had before.
  const bool useParts = parts < whole;
  const std::size_t length = kControlSequence.size() + (useParts ? parts : whole) + 1;
  if (out == nullptr) return length;
  *out += kControlSequence;
  bool first = true;
  auto add = [&](std::string_view part) {
    if (!first) *out += kParameterSeparator;
    *out += part;
    first = false;
  };
  if (!useParts) {
    // The reset must come first, since it would undo any colour placed ahead of it. It also ends
    // blinking, so only turning it on needs a parameter here.
    add(kRenditionReset);
    add(foreground.text());
    add(background.text());
    if (blink) add(kBlinkOn);
  } else {
    if (changesForeground) add(foreground.text());
    if (changesBackground) add(background.text());
    if (changesBlink) add(blink ? kBlinkOn : kBlinkOff);
  }
  *out += kSelectGraphicRendition;
  return length;
}

}  // namespace tirmo::terminal

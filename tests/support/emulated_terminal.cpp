#include "support/emulated_terminal.h"

#include <iconv.h>
#include <vterm.h>

#include <array>
#include <optional>
#include <random>
#include <string_view>

#include "common/cp437.h"
#include "support/golden.h"
#include "support/text_mode_colours.h"
#include "terminal/glyphs.h"

namespace tirmo::testing {
namespace {

// ECMA-48 colour order to text-mode colour numbers: red and blue swap places.
constexpr std::array<int, 8> kTextModeOrder{0, 4, 2, 6, 1, 5, 3, 7};

// The colour number a colour of the depth stands for; nothing for a colour of another kind.
using terminal::ColourDepth;

std::optional<int> textModeColour(const VTermColor& colour, ColourDepth depth) {
  // The default colours are flags beside the RGB or indexed kind, so they are tested first;
  // otherwise a default would pass for the colour it happens to hold.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return std::nullopt;
  if (VTERM_COLOR_IS_RGB(&colour)) {
    if (depth != ColourDepth::TrueColour) return std::nullopt;
    return cgaNumber(static_cast<std::uint32_t>(colour.rgb.red) << 16 |
                     static_cast<std::uint32_t>(colour.rgb.green) << 8 | colour.rgb.blue);
  }
  const int index = colour.indexed.idx;
  // Index 9, bright red, gives kTextModeOrder[1] + 8 = 12. Indices from 16 up belong to no basic
  // colour and end as nothing.
  if (depth == ColourDepth::Basic && index < 16) {
    return kTextModeOrder[static_cast<std::size_t>(index % 8)] + (index >= 8 ? 8 : 0);
  }
  if (depth == ColourDepth::Palette256) {
    for (std::size_t number = 0; number < kPaletteEntries.size(); ++number) {
      if (kPaletteEntries[number] == index) return static_cast<int>(number);
    }
  }
  return std::nullopt;
}

// The DEC special graphics set, as terminals show its characters ` to ~.
constexpr std::u32string_view kLineDrawing = U"◆▒␉␌␍␊°±␤␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·";

// The characters of an 8-bit set's bytes above 127, as the C library decodes them; 0 for a byte
// that is no character (the C1 controls).
std::u32string eightBitCharacters(terminal::EightBitSet set) {
  std::u32string characters(256, U'\0');
  if (set == terminal::EightBitSet::None) return characters;
  const char* name = set == terminal::EightBitSet::Latin1 ? "ISO-8859-1" : "ISO-8859-15";
  const iconv_t conversion = iconv_open("UTF-32LE", name);
  if (conversion == reinterpret_cast<iconv_t>(-1)) return characters;
  for (int byte = 0xA0; byte <= 0xFF; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    if (iconv(conversion, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1)) {
      characters[static_cast<std::size_t>(byte)] =
          static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }
  }
  iconv_close(conversion);
  return characters;
}

// The code page 437 character a terminal shows for a code: the code itself with UTF-8 or where the
// terminal's 8-bit set has the character, else the character of its narrow glyph, from the line
// drawing set where the glyph says so.
std::uint8_t shownCharacter(std::uint8_t code, const terminal::TerminalTraits& traits,
                            std::u32string_view eightBit) {
  if (code == 0) return ' ';
  if (traits.utf8) return code;
  if (eightBit.find(common::cp437::toCodePoint(code), 0xA0) != std::u32string_view::npos)
    return code;
  const terminal::NarrowGlyph glyph = terminal::narrowGlyph(code, terminal::EightBitSet::None);
  if (!glyph.lineDrawing) return static_cast<std::uint8_t>(glyph.character);
  return common::cp437::fromCodePoint(
      kLineDrawing.at(static_cast<std::size_t>(glyph.character - '`')));
}

// libvterm draws the line drawing set's y and z as the slanted forms ⩽ and ⩾, where terminals
// show ≤ and ≥, the characters code page 437 has.
char32_t asTerminalsShow(char32_t codePoint) {
  if (codePoint == U'⩽') return U'≤';
  if (codePoint == U'⩾') return U'≥';
  return codePoint;
}

std::string where(int row, int column) {
  return "row " + std::to_string(row) + " column " + std::to_string(column);
}

}  // namespace

// Each function gets the EmulatedTerminal as user and returns 1, which tells libvterm that the
// event was handled.
struct EmulatedTerminal::Callbacks {
  static int parsedSequence(const char*, const long[], int, const char*, char command, void* user) {
    // Only the final byte decides, whatever the arguments: J and K erase, X blanks characters, @
    // and L insert, P and M delete.
    if (std::string_view("JKX@PLM").find(command) != std::string_view::npos) {
      ++static_cast<EmulatedTerminal*>(user)->erasures_;
    }
    return 1;
  }
  static int setTermProp(VTermProp property, VTermValue* value, void* user) {
    if (property == VTERM_PROP_CURSORVISIBLE) {
      static_cast<EmulatedTerminal*>(user)->cursorShown_ = value->boolean != 0;
    }
    return 1;
  }
  static int control(unsigned char control, void* user) {
    static_cast<EmulatedTerminal*>(user)->problems_ +=
        "unknown control " + std::to_string(control) + "\n";
    return 1;
  }
  static int escape(const char* bytes, size_t length, void* user) {
    static_cast<EmulatedTerminal*>(user)->problems_ +=
        "unknown escape sequence ESC " + std::string(bytes, length) + "\n";
    return 1;
  }
  static int csi(const char* leader, const long[], int, const char* intermediates, char command,
                 void* user) {
    // The arguments are left out and ".." stands in their place: an unknown CSI ? 5 z is noted as
    // "CSI ?..z". Leader and intermediates may be null.
    static_cast<EmulatedTerminal*>(user)->problems_ +=
        std::string("unknown control sequence CSI ") + (leader != nullptr ? leader : "") + ".." +
        (intermediates != nullptr ? intermediates : "") + command + "\n";
    return 1;
  }
};

EmulatedTerminal::EmulatedTerminal(terminal::TerminalTraits traits, int rows, int columns)
    : traits_(traits),
      vterm_(vterm_new(rows, columns), vterm_free),
      parser_(vterm_new(rows, columns), vterm_free),
      eightBit_(
          eightBitCharacters(traits.utf8 ? terminal::EightBitSet::None : traits.eightBitSet)) {
  static const VTermParserCallbacks parsed{nullptr, nullptr, nullptr, Callbacks::parsedSequence,
                                           nullptr, nullptr, nullptr};
  vterm_parser_set_callbacks(parser_.get(), &parsed, this);
  // Debian 12's libvterm reads the bytes above 127 of its 8-bit mode through its ASCII set (0xE4 as
  // 'd') and knows no Latin set to choose instead: a terminal of 8-bit letters is emulated as one
  // behind a converter, the bytes decoded by the C library and the emulator taking UTF-8.
  vterm_set_utf8(vterm_.get(), traits.utf8 || decodesEightBit() ? 1 : 0);
  VTermScreen* vtermScreen = vterm_obtain_screen(vterm_.get());
  static const VTermScreenCallbacks screenCallbacks{
      nullptr, nullptr, nullptr, Callbacks::setTermProp, nullptr, nullptr, nullptr, nullptr};
  static const VTermParserCallbacks unknown{
      nullptr, Callbacks::control, Callbacks::escape, Callbacks::csi, nullptr, nullptr, nullptr};
  vterm_screen_set_callbacks(vtermScreen, &screenCallbacks, this);
  vterm_screen_set_unrecognised_fallbacks(vtermScreen, &unknown, this);
  vterm_screen_reset(vtermScreen, 1);
}

EmulatedTerminal::~EmulatedTerminal() = default;

bool EmulatedTerminal::decodesEightBit() const {
  return eightBit_.find_first_not_of(U'\0') != std::u32string::npos;
}

void EmulatedTerminal::replay(std::string_view bytes) {
  if (decodesEightBit()) {
    std::string decoded;
    for (const char byte : bytes) {
      const auto code = static_cast<unsigned char>(byte);
      if (code < 0x80) {
        decoded.push_back(byte);
      } else if (eightBit_[code] != 0) {
        common::cp437::appendUtf8(decoded, eightBit_[code]);
      } else {
        // A C1 control, which a terminal in 8-bit mode obeys.
        problems_ += "a byte that is no character of the set: " + std::to_string(code) + "\n";
      }
    }
    vterm_input_write(vterm_.get(), decoded.data(), decoded.size());
  } else {
    vterm_input_write(vterm_.get(), bytes.data(), bytes.size());
  }
  vterm_input_write(parser_.get(), bytes.data(), bytes.size());
}

void EmulatedTerminal::resize(int rows, int columns) {
  // parser_ keeps its size: nothing is read from its screen.
  vterm_set_size(vterm_.get(), rows, columns);
}

// Unlike picture, this records no problem when the colour has no number.
std::optional<int> EmulatedTerminal::background(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vterm_obtain_screen(vterm_.get()), {row - 1, column - 1}, &cell);
  return textModeColour(cell.bg, traits_.colours);
}

void EmulatedTerminal::scramble(unsigned seed) {
  std::mt19937 random(seed);
  auto pick = [&random](int from, int to) {
    return std::to_string(std::uniform_int_distribution<int>(from, to)(random));
  };
  // No later sequence resets these renditions, so they stay in force for whatever is replayed
  // next.
  std::string bytes = "\x1b[1;4;7;38;2;1;2;" + pick(0, 255) + ";48;5;" + pick(0, 255) + "m";
  for (int row = 1; row <= display::kRows; ++row) {
    // One character short of the width, so that no row leaves a wrap pending; the last column is
    // not written.
    bytes += "\x1b[" + std::to_string(row) + ";1H" + std::string(display::kColumns - 1, '#');
  }
  bytes += "\x1b[?25h\x1b[" + pick(1, display::kRows) + ";" + pick(1, display::kColumns) + "H";
  // Going through replay leaves erasures_ as it was, since the bytes hold no erasing sequence.
  replay(bytes);
}

display::ScreenImage EmulatedTerminal::picture() const {
  const VTermScreen* vtermScreen = vterm_obtain_screen(vterm_.get());
  display::ScreenImage image;
  for (int row = 1; row <= display::kRows; ++row) {
    for (int column = 1; column <= display::kColumns; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(vtermScreen, {row - 1, column - 1}, &cell);
      const char32_t codePoint = cell.chars[0] == 0 ? U' ' : asTerminalsShow(cell.chars[0]);
      const auto foreground = textModeColour(cell.fg, traits_.colours);
      const auto background = textModeColour(cell.bg, traits_.colours);
      if (!foreground || !background || *background > 7) {
        problems_ += where(row, column) + ": a colour of another kind than the depth's\n";
      }
      if (cell.attrs.bold || cell.attrs.underline || cell.attrs.italic || cell.attrs.reverse ||
          cell.attrs.strike || cell.attrs.font != 0) {
        problems_ += where(row, column) + ": a rendition beyond colour and blink\n";
      }
      image.at(row, column) = {
          codePoint == U' ' ? std::uint8_t{' '} : common::cp437::fromCodePoint(codePoint),
          static_cast<std::uint8_t>(foreground.value_or(0) | (background.value_or(0) & 7) << 4 |
                                    (cell.attrs.blink ? 0x80 : 0))};
    }
  }
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_.get()), &cursor);
  image.cursorRow = cursor.row + 1;
  image.cursorColumn = cursor.col + 1;
  image.cursorVisible = cursorShown_;
  return image;
}

std::string EmulatedTerminal::differencesFrom(const display::ScreenImage& image) const {
  display::ScreenImage expected = image;
  for (auto& cell : expected.cells)
    cell.character = shownCharacter(cell.character, traits_, eightBit_);
  display::ScreenImage shown = blanksAsExpected(expected, picture());
  std::string differences = problems_;
  differences += describeDifferences(expected, shown, image.cursorVisible);
  if (!image.cursorVisible && shown.cursorVisible)
    differences += "cursor: shown, expected hidden\n";
  return differences;
}

}  // namespace tirmo::testing

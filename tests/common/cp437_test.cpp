// Code page 437 against the character set's published chart: spot codes across it, and every byte
// there and back.
#include "common/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tirmo::testing {
namespace {

namespace cp437 = common::cp437;

TEST(CodePage437, CodesShowTheirCharacters) {
  const struct {
    int code;
    char32_t character;
  } cases[] = {
      {0x00, U' '},  {0x01, U'☺'}, {0x07, U'•'}, {0x08, U'◘'}, {0x09, U'○'}, {0x0A, U'◙'},
      {0x0D, U'♪'},  {0x1B, U'←'}, {0x1E, U'▲'}, {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'},
      {0x5C, U'\\'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x84, U'ä'}, {0x86, U'å'},
      {0x8E, U'Ä'},  {0x8F, U'Å'}, {0x94, U'ö'}, {0x99, U'Ö'}, {0xB0, U'░'}, {0xB3, U'│'},
      {0xBA, U'║'},  {0xBF, U'┐'}, {0xC0, U'└'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'},
      {0xD9, U'┘'},  {0xDA, U'┌'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The cast to an unsigned byte keeps codes from 0x80 up positive, so 0xFF arrives as 255.
    EXPECT_EQ(cp437::toCodePoint(static_cast<std::uint8_t>(c.code)), c.character);
  }
}

// Code 0 shows as a space, just as 0x20 does, so the space can lead back to only one of them:
// 0x20, which the loop covers.
TEST(CodePage437, EveryByteButZeroComesBackFromItsCharacter) {
  std::string bytes;
  // An int counter can reach 256 and end the loop; a byte would wrap from 255 to 0.
  for (int code = 1; code <= 255; ++code) {
    EXPECT_EQ(cp437::fromCodePoint(cp437::toCodePoint(static_cast<std::uint8_t>(code))), code);
    bytes.push_back(static_cast<char>(code));
  }
  // The same bytes as one string: the decoder must also find where each character of one to three
  // UTF-8 bytes ends.
  EXPECT_EQ(cp437::fromUtf8(cp437::toUtf8(bytes)), bytes);
}

TEST(CodePage437, Utf8Texts) {
  EXPECT_EQ(cp437::fromUtf8("Päivää, Åke! ─┐"),
            "P\x84iv\x84\x84, \x8F"
            "ke! \xC4\xBF");
  EXPECT_EQ(cp437::toUtf8("\x8E\x99\x01"), "ÄÖ☺");
  // Characters the code page lacks, and bytes that are not UTF-8, become 0.
  EXPECT_EQ(cp437::fromUtf8("a€b"), std::string("a\0b", 3));
  // The literal is split because b is a hex digit and would be read into the escape. One bad byte
  // costs one 0, and decoding resumes at b.
  EXPECT_EQ(cp437::fromUtf8("a\xFF"
                            "b"),
            std::string("a\0b", 3));
  // A file name holds no screen symbols: its control characters stay what they are.
  EXPECT_EQ(cp437::toUtf8FileName("\x01\x7F"
                                  "a\x84"),
            "\x01\x7F"
            "aä");
}

// A count of 0 means no whole character at the start: empty text, a sequence cut short, a lone
// continuation byte, or a lead byte followed by something else, as in C3 then a bracket.
TEST(CodePage437, DecodeUtf8TakesOneWholeCharacter) {
  const struct {
    std::string text;
    std::size_t used;
    char32_t character;
  } cases[] = {
      {"Ab", 1, U'A'}, {"äb", 2, U'ä'}, {"€", 3, U'€'}, {"😀", 4, U'😀'},     {"", 0, 0},
      {"\xC3", 0, 0},  {"\xC3(", 0, 0}, {"\x80", 0, 0}, {"\xE2\x82", 0, 0}, {"\xFF", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    char32_t character = 0;
    EXPECT_EQ(cp437::decodeUtf8(c.text, character), c.used);
    // On failure only the count is held to; what is left in character is not checked.
    if (c.used != 0) {
      EXPECT_EQ(character, c.character);
    }
  }
}

}  // namespace
}  // namespace tirmo::testing

// The program's messages outside the picture on a terminal without UTF-8: the Finnish letters are
// the terminal's 8-bit set's (ISO 8859-15) or lose their accents as the glyph chart has it, and
// nothing else is touched, not even bytes that are not UTF-8, since a message may quote what the
// user typed in another encoding.

#include "terminal/glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace tirmo::terminal {
namespace {

TEST(ForTerminal, OnlyTheFinnishLettersChangeWithoutUtf8) {
  // Each text, and what a terminal without UTF-8 gets of it: in ASCII, in ISO 8859-15.
  struct Case {
    std::string text;
    std::string inAscii;
    std::string inLatin9;
  };
  const Case cases[] = {
      {"Pääte on liian pieni", "Paate on liian pieni", "P\xe4\xe4te on liian pieni"},
      {"ÄÖÅ äöå", "AOA aoa", "\xc4\xd6\xc5 \xe4\xf6\xe5"},
      // another letter, Latin-1 ä, a cut-off character
      {"café \xe4 \xc3", "café \xe4 \xc3", "café \xe4 \xc3"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forTerminal(c.text, {true, ColourDepth::Basic, true}), c.text);
    EXPECT_EQ(forTerminal(c.text, {false, ColourDepth::Basic, true}), c.inAscii) << c.text;
    EXPECT_EQ(forTerminal(c.text, {false, ColourDepth::Basic, true, EightBitSet::Latin9}),
              c.inLatin9)
        << c.text;
  }
}

}  // namespace
}  // namespace tirmo::terminal

// The program's messages outside the picture on a terminal without UTF-8: the Finnish letters lose
// their accents as the glyph chart has it, and nothing else is touched, not even bytes that are not
// UTF-8, since a message may quote what the user typed in another encoding.

#include "terminal/glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tirmo::terminal {
namespace {

TEST(ForTerminal, OnlyTheFinnishLettersChangeWithoutUtf8) {
  // Each text, and what a terminal without UTF-8 gets of it.
  const std::pair<std::string, std::string> cases[] = {
      {"Pääte on liian pieni", "Paate on liian pieni"},
      {"ÄÖÅ äöå", "AOA aoa"},
      {"café \xe4 \xc3", "café \xe4 \xc3"},  // another letter, Latin-1 ä, a cut-off character
      {"", ""},
  };
  for (const auto& [text, withoutUtf8] : cases) {
    EXPECT_EQ(forTerminal(text, {true, ColourDepth::Basic, true}), text);
    EXPECT_EQ(forTerminal(text, {false, ColourDepth::Basic, true}), withoutUtf8) << text;
  }
}

}  // namespace
}  // namespace tirmo::terminal

// What the environment says about the terminal.

#include "terminal/terminal_traits.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tirmo::terminal {
namespace {

// One environment and what must be made of it. A null pointer stands for a variable that is not
// set, "" for one set to nothing.
struct Case {
  const char* lcAll;
  const char* lcCtype;
  const char* lang;
  const char* colorterm;
  const char* term;
  bool utf8;
  ColourDepth colours;
};

std::string describe(const Case& c) {
  // Null is tested first because a std::string must not be built from it; the quotes keep an empty
  // value apart from an unset one in the message.
  auto show = [](const char* value) { return value ? "\"" + std::string(value) + "\"" : "unset"; };
  return "LC_ALL " + show(c.lcAll) + ", LC_CTYPE " + show(c.lcCtype) + ", LANG " + show(c.lang) +
         ", COLORTERM " + show(c.colorterm) + ", TERM " + show(c.term);
}

TEST(TerminalTraitsTest, FromTheEnvironment) {
  using enum ColourDepth;
  // The first of LC_ALL, LC_CTYPE and LANG that is set and not empty decides alone: "C" in LC_ALL
  // hides a UTF-8 LANG, while "" lets LC_CTYPE speak. For colours a known COLORTERM goes before
  // TERM, so "24bit" with plain xterm is TrueColour, but "yes" says nothing and xterm-256color
  // then gives Palette256.
  const std::vector<Case> cases = {
      {nullptr, nullptr, "fi_FI.UTF-8", nullptr, "xterm", true, Basic},
      {nullptr, nullptr, "C.utf8", nullptr, "xterm", true, Basic},
      {nullptr, nullptr, "fi_FI.utf-8@euro", nullptr, "xterm", true, Basic},
      {nullptr, nullptr, "fi_FI.ISO-8859-15@euro", nullptr, "xterm", false, Basic},
      {nullptr, nullptr, "fi_FI", nullptr, "xterm", false, Basic},
      {nullptr, nullptr, nullptr, nullptr, nullptr, false, Basic},
      {"C", "fi_FI.UTF-8", "fi_FI.UTF-8", nullptr, "xterm", false, Basic},
      {"", "fi_FI.UTF-8", "C", nullptr, "xterm", true, Basic},
      {nullptr, "POSIX", "fi_FI.UTF-8", nullptr, "xterm", false, Basic},
      {nullptr, "", "", nullptr, "xterm", false, Basic},
      {nullptr, nullptr, "C.UTF-8", "truecolor", "xterm-256color", true, TrueColour},
      {nullptr, nullptr, "C.UTF-8", "24bit", "xterm", true, TrueColour},
      {nullptr, nullptr, "C.UTF-8", "yes", "xterm-256color", true, Palette256},
      {nullptr, nullptr, "C.UTF-8", nullptr, "screen-256color", true, Palette256},
      {nullptr, nullptr, "C.UTF-8", "", "linux", true, Basic},
  };
  for (const auto& c : cases) {
    TerminalTraits traits = detectTraits(c.lcAll, c.lcCtype, c.lang, c.colorterm, c.term);
    EXPECT_EQ(traits.utf8, c.utf8) << describe(c);
    EXPECT_EQ(traits.colours, c.colours) << describe(c);
  }
}

TEST(TerminalTraitsTest, GnuScreenErasesInDefaultColours) {
  // The name may go on after "screen", as in "screen.xterm-256color". An unset TERM counts as
  // erasing in the colours in force.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"xterm-256color", true},
      {"tmux-256color", true},
      {"linux", true},
      {nullptr, true},
      {"screen", false},
      {"screen-256color", false},
      {"screen.xterm-256color", false},
  };
  for (const auto& [term, erases] : cases) {
    EXPECT_EQ(detectTraits(nullptr, nullptr, "C.UTF-8", nullptr, term).backgroundErase, erases)
        << (term != nullptr ? term : "unset");
  }
}

TEST(TerminalTraitsTest, OnlyATerminalThatNamesItselfDrawsPictures) {
  // Only the whole name "dumb" is refused, not names that begin with it: "dumb-emacs-ansi" draws.
  // Unset and empty are both refused.
  const std::vector<std::pair<const char*, bool>> cases = {
      {nullptr, false}, {"", false},     {"dumb", false},
      {"xterm", true},  {"linux", true}, {"dumb-emacs-ansi", true},
  };
  for (const auto& [term, draws] : cases) {
    EXPECT_EQ(drawsPictures(term), draws) << (term != nullptr ? term : "unset");
  }
}

}  // namespace
}  // namespace tirmo::terminal

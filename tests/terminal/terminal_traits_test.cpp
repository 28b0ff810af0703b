// What the locale and the environment say about the terminal.

#include "terminal/terminal_traits.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/locale_codeset.h"

namespace tirmo::terminal {
namespace {

// Runs tables of literal inputs through detectTraits, through localeNameFrom and statedCodeset in
// turn, and through drawsPictures, and compares what comes back with the row. The values go in as
// arguments, so no test has to set a variable or a locale. A null pointer stands for an unset
// variable and "" for one set to nothing. The checks are EXPECTs, so a failing row is reported and
// the loop goes on.
struct Case {
  const char* codeset;
  const char* colorterm;
  const char* term;
  bool utf8;
  ColourDepth colours;
  // Rows that leave this out expect None: the UTF-8 ones, and codesets such as KOI8-R that are
  // neither Latin-1 nor Latin-9.
  EightBitSet eightBitSet = EightBitSet::None;
};

std::string describe(const Case& c) {
  // Null is tested first because a std::string can't be built from it; an empty value shows as ""
  // and stays distinct from unset.
  auto show = [](const char* value) { return value ? "\"" + std::string(value) + "\"" : "unset"; };
  return "codeset " + show(c.codeset) + ", COLORTERM " + show(c.colorterm) + ", TERM " +
         show(c.term);
}

TEST(TerminalTraitsTest, FromTheCodesetAndTheEnvironment) {
  using enum ColourDepth;
  // Case and hyphens don't count in a codeset, but the whole name does: "iso885915" is Latin9,
  // while "ISO-8859-155" is None although it starts the same way. "24bit" gives TrueColour even
  // with a plain xterm; "yes" says nothing of colours, so the 256color in TERM decides.
  const std::vector<Case> cases = {
      {"UTF-8", nullptr, "xterm", true, Basic},
      {"utf8", nullptr, "xterm", true, Basic},
      {"Utf-8", nullptr, "xterm", true, Basic},
      {"ISO-8859-15", nullptr, "xterm", false, Basic, EightBitSet::Latin9},
      {"iso885915", nullptr, "xterm", false, Basic, EightBitSet::Latin9},
      {"LATIN-9", nullptr, "xterm", false, Basic, EightBitSet::Latin9},
      {"ISO-8859-1", nullptr, "xterm", false, Basic, EightBitSet::Latin1},
      {"ISO8859-1", nullptr, "xterm", false, Basic, EightBitSet::Latin1},
      {"ISO-8859-2", nullptr, "xterm", false, Basic},
      {"ISO-8859-155", nullptr, "xterm", false, Basic},
      {"KOI8-R", nullptr, "xterm", false, Basic},
      {"ANSI_X3.4-1968", nullptr, nullptr, false, Basic},
      {"", nullptr, "xterm", false, Basic},
      {"UTF-8", "truecolor", "xterm-256color", true, TrueColour},
      {"UTF-8", "24bit", "xterm", true, TrueColour},
      {"UTF-8", "yes", "xterm-256color", true, Palette256},
      {"UTF-8", nullptr, "screen-256color", true, Palette256},
      {"UTF-8", "", "linux", true, Basic},
  };
  for (const auto& c : cases) {
    TerminalTraits traits = detectTraits(c.codeset, c.colorterm, c.term);
    EXPECT_EQ(traits.utf8, c.utf8) << describe(c);
    EXPECT_EQ(traits.colours, c.colours) << describe(c);
    EXPECT_EQ(traits.eightBitSet, c.eightBitSet) << describe(c);
  }
}

// The locale as the C library picks it from the environment, and the codeset its name states.
TEST(TerminalTraitsTest, TheCodesetALocalesNameStates) {
  struct NameCase {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    // Empty when the name states no codeset, as with "fi_FI" or "fi_FI."; that differs from
    // kAsciiCodeset, expected for C, POSIX and no locale at all.
    std::optional<std::string_view> codeset;
  };
  // The first value that is neither null nor empty wins, in the order of the fields: with "",
  // "fi_FI.UTF-8" and "C" the second is taken, giving "UTF-8".
  const NameCase cases[] = {
      {nullptr, nullptr, "fi_FI.UTF-8", "UTF-8"},
      {nullptr, nullptr, "C.utf8", "utf8"},
      {nullptr, nullptr, "fi_FI.utf-8@euro", "utf-8"},
      {nullptr, nullptr, "fi_FI.ISO-8859-15@euro", "ISO-8859-15"},
      {nullptr, nullptr, "fi_FI", std::nullopt},
      {nullptr, nullptr, "fi_FI@euro", std::nullopt},
      {nullptr, nullptr, "fi_FI.", std::nullopt},
      {nullptr, nullptr, nullptr, kAsciiCodeset},
      {"C", "fi_FI.UTF-8", "fi_FI.UTF-8", kAsciiCodeset},
      {"", "fi_FI.UTF-8", "C", "UTF-8"},
      {nullptr, "POSIX", "fi_FI.UTF-8", kAsciiCodeset},
      {nullptr, "", "", kAsciiCodeset},
  };
  for (const auto& c : cases) {
    const std::string_view name = localeNameFrom(c.lcAll, c.lcCtype, c.lang);
    // The spelling must come back as written, without "@euro": "utf8" would not equal "UTF-8"
    // here.
    EXPECT_EQ(statedCodeset(name), c.codeset) << name;
  }
}

// "screen.xterm-256color" must count as screen despite the xterm in it; an unset TERM counts as
// erasing.
TEST(TerminalTraitsTest, GnuScreenErasesInDefaultColours) {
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
    EXPECT_EQ(detectTraits("UTF-8", nullptr, term).backgroundErase, erases)
        << (term != nullptr ? term : "unset");
  }
}

// "dumb" is refused only as the whole name, so "dumb-emacs-ansi" still draws.
TEST(TerminalTraitsTest, OnlyATerminalThatNamesItselfDrawsPictures) {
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

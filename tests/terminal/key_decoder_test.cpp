// The keys the decoder makes of the bytes a terminal sends, however the reads split them.

#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/posix_locale.h"

namespace tirmo::terminal {
namespace {

// An empty step stands for a wait with no byte: the driver then times out an unfinished key.
const std::string kQuiet;

// What these tests compare of a key. leftArrow is false by default, so a table can write a plain
// character as {'x'}, and the defaulted comparison lets whole vectors of keys be compared.
struct Expected {
  int character;
  bool leftArrow = false;
  friend bool operator==(const Expected&, const Expected&) = default;
};

const Expected kNone{0};  // a key that produces no character
const Expected kLeft{0, true};
const Expected kEsc{27};

// GoogleTest finds this operator through the argument's namespace and prints the keys of a failed
// comparison with it, as 132 or Left.
std::ostream& operator<<(std::ostream& out, const Expected& key) {
  return out << (key.leftArrow ? "Left" : std::to_string(key.character));
}

// Feeds one new decoder step by step and gathers its keys in order. With a null encoding the
// decoder reads the bytes by its own rules; otherwise it takes over the encoding passed in.
std::vector<Expected> decode(const std::vector<std::string>& steps,
                             std::unique_ptr<const KeyboardEncoding> encoding = nullptr) {
  KeyDecoder decoder(std::move(encoding));
  std::vector<Expected> keys;
  for (const auto& step : steps) {
    if (step.empty()) {
      // The wait may only end a key that has begun: {kQuiet, "a", kQuiet} must give 'a' and
      // nothing else.
      if (decoder.holdsUnfinishedKey()) decoder.timedOut();
    } else {
      decoder.feed(step);
    }
    // The keys are taken out after each step, so one given too early shows as an extra entry:
    // {"\x1b", "x"} must give the single key of Alt+x, not Esc and x.
    while (auto key = decoder.next())
      keys.push_back({key->character, key->leftArrow});
  }
  return keys;
}

struct Case {
  const char* name;
  std::vector<std::string> steps;
  std::vector<Expected> keys;
};

void expectKeys(const std::vector<Case>& cases) {
  for (const auto& c : cases)
    EXPECT_EQ(decode(c.steps), c.keys) << c.name;
}

TEST(KeyDecoderTest, EachEscapeSequenceIsOneKeyWithoutCharacter) {
  // A control character ends a sequence it cannot belong to and is then read anew, so that it is
  // not lost: "\x1b[1\r" gives a key without character and then 13. After "\x1b[[" exactly one
  // more byte belongs to the key, so the x after "\x1b[[E" is typed text.
  expectKeys({
      {"CSI cursor key", {"\x1b[A"}, {kNone}},
      {"CSI with modifiers", {"\x1b[1;5A"}, {kNone}},
      {"CSI function key", {"\x1b[15~"}, {kNone}},
      {"CSI with many parameters", {"\x1b[27;5;9~"}, {kNone}},
      {"bracketed paste, text between as typed",
       {"\x1b[200~ab\x1b[201~"},
       {kNone, {'a'}, {'b'}, kNone}},
      {"SS3 function key", {"\x1bOP"}, {kNone}},
      {"SS3 cursor key", {"\x1bOA"}, {kNone}},
      {"SS3 Home", {"\x1bOH"}, {kNone}},
      {"SS3 keypad digit", {"\x1bOp"}, {kNone}},
      {"SS3 keypad Enter", {"\x1bOM"}, {kNone}},
      {"SS3 with a modifier", {"\x1bO5P"}, {kNone}},
      {"Linux console function key", {"\x1b[[A"}, {kNone}},
      {"Linux console function key, then a letter", {"\x1b[[Ex"}, {kNone, {'x'}}},
      {"sequence split across reads", {"\x1b", "[1", ";5", "A"}, {kNone}},
      {"sequence broken by a control character", {"\x1b[1\r"}, {kNone, {13}}},
      {"sequence broken by an Esc", {"\x1b[1\x1b[B"}, {kNone, kNone}},
  });
}

TEST(KeyDecoderTest, OnlyThePlainLeftArrowIsToldApart) {
  expectKeys({
      {"CSI Left", {"\x1b[D"}, {kLeft}},
      {"SS3 Left", {"\x1bOD"}, {kLeft}},
      {"Shift+Left", {"\x1b[1;2D"}, {kNone}},
      {"Ctrl+Left", {"\x1b[1;5D"}, {kNone}},
      {"Right", {"\x1b[C"}, {kNone}},
      {"Alt+Left sent as Esc before the sequence", {"\x1b\x1b[D"}, {kNone}},
      {"a typed D", {"D"}, {{'D'}}},
  });
}

TEST(KeyDecoderTest, EscIsAKeyOnlyWhenNothingFollowsIt) {
  // What follows two Escs decides how they are read: "\x1b\x1bx" is Esc and then Alt+x, but
  // "\x1b\x1b[15~" is one key, a function key with Alt. If the wait ends first, each Esc is a key
  // of its own.
  expectKeys({
      {"Esc, then quiet", {"\x1b", kQuiet}, {kEsc}},
      {"Esc and x fed apart with quiet between", {"\x1b", kQuiet, "x"}, {kEsc, {'x'}}},
      {"Alt+x", {"\x1bx"}, {kNone}},
      {"Alt+x fed apart without quiet", {"\x1b", "x"}, {kNone}},
      {"Alt+ä", {"\x1b\xc3\xa4"}, {kNone}},
      {"Alt+ä split", {"\x1b\xc3", "\xa4"}, {kNone}},
      {"Alt+Enter", {"\x1b\r"}, {kNone}},
      {"Alt+[, then quiet", {"\x1b[", kQuiet, "a"}, {kNone, {'a'}}},
      {"Alt+O, then quiet", {"\x1bO", kQuiet, "A"}, {kNone, {'A'}}},
      {"a sequence cut off by quiet", {"\x1b[1;", kQuiet}, {kNone}},
      {"Esc Esc, then quiet", {"\x1b\x1b", kQuiet}, {kEsc, kEsc}},
      {"Esc, then Alt+x", {"\x1b\x1bx"}, {kEsc, kNone}},
      {"Esc Esc Esc, then quiet", {"\x1b\x1b\x1b", kQuiet}, {kEsc, kEsc, kEsc}},
      {"Alt with a function key", {"\x1b\x1b[15~"}, {kNone}},
      {"quiet with nothing waiting", {kQuiet, "a", kQuiet}, {{'a'}}},
  });
}

TEST(KeyDecoderTest, HoldsAnUnfinishedKeyUntilItEnds) {
  // No key is taken out before the question, so finished keys still queued must not count: "a"
  // gives false, "a\xe4" true because of its last byte. The literal "\xe4" "a" is in two pieces
  // because the hex escape would otherwise take the a as another digit.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"\x1b", true},
      {"\x1b[", true},
      {"\x1b[1;5", true},
      {"\x1b\x1b", true},
      {"\x1b\xc3", true},
      {"\xc3", true},
      {"\xe2\x94", true},
      {"a\xe4", true},
      {"\x1b[A", false},
      {"\xc3\xa4", false},
      {"a", false},
      {"\xe4"
       "a",
       false},
  };
  for (const auto& [bytes, holds] : cases) {
    KeyDecoder decoder;
    decoder.feed(bytes);
    EXPECT_EQ(decoder.holdsUnfinishedKey(), holds) << testing::PrintToString(bytes);
  }
}

// Every unfinished key ends after the same wait: part of a UTF-8 character counts as it stands,
// and a byte that begins no character (a Latin-1 terminal's letter) is that letter, never a NUL.
TEST(KeyDecoderTest, EveryUnfinishedKeyEndsAfterTheWait) {
  // E4 is ä in Latin-1 but also starts a three-byte UTF-8 character, so it is settled only by the
  // wait or by a byte that cannot continue it. In "P\xe4iv\xe4" the i settles the first and the
  // quiet the last, both as 132, the ä of code page 437.
  expectKeys({
      {"a lone E4, then quiet", {"\xe4", kQuiet}, {{132}}},
      {"a lone E4, then a key", {"\xe4", kQuiet, "+"}, {{132}, {'+'}}},
      {"Latin-1 letters typed fast", {"P\xe4iv\xe4", kQuiet}, {{'P'}, {132}, {'i'}, {'v'}, {132}}},
      {"Latin-1 ö and a letter", {"\xf6x"}, {{148}, {'x'}}},
      {"the start of a box character, then quiet", {"\xe2\x94", kQuiet}, {kNone}},
      {"the start of ä, then quiet", {"\xc3", kQuiet, "a"}, {{0}, {'a'}}},
      {"a four-byte start, then quiet", {"\xf0\x9f\x98", kQuiet}, {kNone}},
      {"ä split with no quiet between", {"\xc3", "\xa4"}, {{132}}},
  });
}

// In a locale of ISO 8859-1 or -15 the keyboard's letters are one byte each, read through the C
// library's conversion for that character set; where the two sets differ, so do the keys.
TEST(KeyDecoderTest, ALocalesCharacterSetThroughTheCLibrary) {
  struct LocaleCase {
    const char* locale;
    std::vector<std::string> steps;
    std::vector<Expected> keys;
  };
  // Here a final E4 needs no quiet after it, unlike in the decoder's own reading, because each
  // byte is a whole character in these sets.
  const LocaleCase cases[] = {
      {"fi_FI.ISO-8859-15", {"P\xe4iv\xe4"}, {{'P'}, {132}, {'i'}, {'v'}, {132}}},
      {"fi_FI.ISO-8859-15", {"\xc4\xd6\xe5"}, {{142}, {153}, {134}}},
      {"fi_FI.ISO-8859-15", {"\xbd\xbc"}, {kNone, kNone}},  // œ Œ
      {"fi_FI.ISO-8859-1", {"\xbd\xbc"}, {{171}, {172}}},   // ½ ¼
      {"fi_FI.ISO-8859-15", {"\x1b\xe4", "\x1b", kQuiet}, {kNone, kEsc}},
      {"fi_FI.ISO-8859-15", {"\x1b[A\xf6\r"}, {kNone, {148}, {13}}},
  };
  for (const auto& c : cases) {
    auto encoding = keyboardEncoding(c.locale);
    // This must stop the test: decode takes a null encoding to mean the decoder's own rules, and
    // the case would then judge the wrong conversion.
    ASSERT_NE(encoding, nullptr) << c.locale << " is not installed: scripts/install-deps test";
    EXPECT_EQ(decode(c.steps, std::move(encoding)), c.keys)
        << c.locale << " " << testing::PrintToString(c.steps);
  }
  // UTF-8, and the C locale that says nothing of bytes above 127, leave the decoder its own.
  for (const char* own : {"C.UTF-8", "C", "POSIX"})
    EXPECT_EQ(keyboardEncoding(own), nullptr) << own;
}

// The codeset a locale's name states is taken as it stands, installed or not; a name that states
// none is asked of the locale itself (fi_FI@euro is ISO 8859-15), and one not installed is the C
// locale's.
TEST(KeyDecoderTest, TheLocalesCharacterSetFromItsNameOrItself) {
  const std::pair<const char*, std::string_view> cases[] = {
      {"fi_FI.ISO-8859-15", "ISO-8859-15"}, {"xx_XX.UTF-8", "UTF-8"},    {"C", "ANSI_X3.4-1968"},
      {"fi_FI@euro", "ISO-8859-15"},        {"xx_XX", "ANSI_X3.4-1968"},
  };
  for (const auto& [locale, codeset] : cases)
    EXPECT_EQ(localeCodeset(locale), codeset) << locale;
  auto euro = keyboardEncoding("fi_FI@euro");
  ASSERT_NE(euro, nullptr) << "fi_FI@euro is not installed: scripts/install-deps test";
  EXPECT_EQ(decode({"\xe4\xbd"}, std::move(euro)), (std::vector<Expected>{{132}, kNone}));
}

TEST(KeyDecoderTest, CharactersAsCodePage437) {
  // Bytes that are not valid UTF-8 are read one by one as Latin-1: "\xed\xa0\x80" gives í as 161,
  // the no-break space as 255, and a control code with no character. The overlong "\xc1\x81" must
  // not turn into an A.
  expectKeys({
      {"ä ö Ä", {"ä", "ö", "Ä"}, {{132}, {148}, {142}}},
      {"é Ö å", {"éÖå"}, {{130}, {153}, {134}}},
      {"box drawing", {"─"}, {{196}}},
      {"ä split across reads", {"\xc3", "\xa4"}, {{132}}},
      {"a three-byte character in three reads", {"\xe2", "\x94", "\x80"}, {{196}}},
      {"characters code page 437 lacks", {"€", "😀"}, {kNone, kNone}},
      {"a stray continuation byte", {"\x80"}, {kNone}},
      {"a lead byte and then a letter", {"\xc3x"}, {kNone, {'x'}}},
      {"a three-byte start and then a letter", {"\xe2\x94x"}, {kNone, {'x'}}},
      {"an overlong form of A", {"\xc1\x81"}, {kNone, kNone}},
      {"a surrogate, as Latin-1 bytes", {"\xed\xa0\x80"}, {{161}, {255}, kNone}},
      {"a byte never in UTF-8, as Latin-1", {"\xff"}, {{152}}},
  });
}

TEST(KeyDecoderTest, ControlKeysAsTheirCodes) {
  // Ctrl+Space sends a NUL byte. It is built with a length because the literal "\0" would make an
  // empty string, which decode takes for a wait.
  expectKeys({
      {"Backspace as DEL", {"\x7f"}, {{8}}},
      {"Backspace as Ctrl+H", {"\x08"}, {{8}}},
      {"Enter", {"\r"}, {{13}}},
      {"Ctrl+J", {"\n"}, {{10}}},
      {"Tab", {"\t"}, {{9}}},
      {"Ctrl+C and Ctrl+Z", {"\x03\x1a"}, {{3}, {26}}},
      {"Ctrl+Space", {std::string(1, '\0')}, {kNone}},
  });
}

TEST(KeyDecoderTest, TypeAheadComesOutInOrder) {
  expectKeys({
      {"a burst in one read",
       {"12+\x1b[A\x1b[D\xc3\xa4\x7f\r\x1b", kQuiet},
       {{'1'}, {'2'}, {'+'}, kNone, kLeft, {132}, {8}, {13}, kEsc}},
  });
  KeyDecoder decoder;
  // All 5000 keys are fed before the first is taken, so the decoder has to keep them all.
  decoder.feed(std::string(5000, '+'));
  int count = 0;
  while (auto key = decoder.next()) {
    ASSERT_EQ(key->character, '+');
    ++count;
  }
  EXPECT_EQ(count, 5000);
}

TEST(KeyDecoderTest, AnEndlessSequenceIsCutOff) {
  // The sequence holds 66 digits after "\x1b[". The first 64 are swallowed with it as one key
  // without character; the two left over and the A come out as typed.
  std::vector<Expected> keys = decode({"\x1b[" + std::string(64, '1') + "11A"});
  std::vector<Expected> expected = {kNone, {'1'}, {'1'}, {'A'}};
  EXPECT_EQ(keys, expected);
}

}  // namespace
}  // namespace tirmo::terminal

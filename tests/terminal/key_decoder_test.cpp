// The keys the decoder makes of the bytes a terminal sends, however the reads split them.

#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tirmo::terminal {
namespace {

// An empty step stands for 30 ms with no byte: the driver then times out a waiting Esc.
const std::string kQuiet;

struct Expected {
  int character;
  bool leftArrow = false;
  friend bool operator==(const Expected&, const Expected&) = default;
};

const Expected kNone{0};  // a key that produces no character
const Expected kLeft{0, true};
const Expected kEsc{27};

std::ostream& operator<<(std::ostream& out, const Expected& key) {
  return out << (key.leftArrow ? "Left" : std::to_string(key.character));
}

std::vector<Expected> decode(const std::vector<std::string>& steps) {
  KeyDecoder decoder;
  std::vector<Expected> keys;
  for (const auto& step : steps) {
    if (step.empty()) {
      if (decoder.holdsLoneEscape()) decoder.escapeTimedOut();
    } else {
      decoder.feed(step);
    }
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

TEST(KeyDecoderTest, HoldsLoneEscapeWhileAnEscWaits) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"\x1b", true},     {"\x1b[", true},   {"\x1b[1;5", true}, {"\x1b\x1b", true},
      {"\x1b\xc3", true}, {"\x1b[A", false}, {"\xc3", false},    {"a", false},
  };
  for (const auto& [bytes, holds] : cases) {
    KeyDecoder decoder;
    decoder.feed(bytes);
    EXPECT_EQ(decoder.holdsLoneEscape(), holds) << testing::PrintToString(bytes);
  }
}

TEST(KeyDecoderTest, CharactersAsCodePage437) {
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
      {"a surrogate", {"\xed\xa0\x80"}, {kNone, kNone, kNone}},
      {"a byte never in UTF-8", {"\xff"}, {kNone}},
  });
}

TEST(KeyDecoderTest, ControlKeysAsTheirCodes) {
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
  decoder.feed(std::string(5000, '+'));
  int count = 0;
  while (auto key = decoder.next()) {
    ASSERT_EQ(key->character, '+');
    ++count;
  }
  EXPECT_EQ(count, 5000);
}

TEST(KeyDecoderTest, AnEndlessSequenceIsCutOff) {
  std::vector<Expected> keys = decode({"\x1b[" + std::string(64, '1') + "11A"});
  std::vector<Expected> expected = {kNone, {'1'}, {'1'}, {'A'}};
  EXPECT_EQ(keys, expected);
}

}  // namespace
}  // namespace tirmo::terminal

// UTF-16 as Windows names files, there and back: characters of every length, surrogate pairs, and
// the lone surrogates a name may hold, exactly.
#include "common/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace tirmo::testing {
namespace {

namespace utf16 = common::utf16;

TEST(Utf16, CharactersOfEveryLengthGoBothWays) {
  const struct {
    const char* utf8;
    std::u16string units;
  } cases[] = {
      {"", u""},
      {"TIRMO.CFG", u"TIRMO.CFG"},
      {"p\xC3\xA4iv\xC3\xA4", u"p\u00E4iv\u00E4"},           // two-byte letters
      {"\xE2\x95\x94\xE2\x95\x90", u"\u2554\u2550"},         // box drawing
      {"\xF0\x9F\x93\x9E", std::u16string{0xD83D, 0xDCDE}},  // a pair
      {"\xED\xA0\x80x", std::u16string{0xD800, u'x'}},       // a lone high surrogate
      {"\xED\xBF\xBF", std::u16string{0xDFFF}},              // a lone low surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(utf16::fromUtf8(c.utf8), c.units);
    EXPECT_EQ(utf16::toUtf8(c.units), c.utf8);
  }
}

TEST(Utf16, EverySequenceOfUnitsComesBackExactly) {
  std::u16string units;
  for (char32_t unit = 1; unit <= 0xFFFF; ++unit)
    units.push_back(static_cast<char16_t>(unit));
  // A high surrogate then a low one would pair up; each half alone must stay alone.
  units += std::u16string{0xDBFF, u'a', 0xDC00};
  EXPECT_EQ(utf16::fromUtf8(utf16::toUtf8(units)), units);
}

TEST(Utf16, BytesThatBeginNoCharacterBecomeReplacements) {
  EXPECT_EQ(utf16::fromUtf8("a\xFF"
                            "b\xC3"),
            (std::u16string{u'a', 0xFFFD, u'b', 0xFFFD}));
  // An overlong slash never becomes a separator.
  EXPECT_EQ(utf16::fromUtf8("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace tirmo::testing

// Names between the program's UTF-8 and a locale's 8-bit letters: every byte a name can hold comes
// back as it went, and what is no character of the set it is read in passes as it is.
#include "files/text_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace tirmo::testing {
namespace {

TEST(TextConversion, EveryByteOfAnIso8859_15NameComesBack) {
  std::string every;
  for (int byte = 1; byte < 256; ++byte)
    if (byte != '/') every.push_back(static_cast<char>(byte));
  const auto utf8 = files::convertedText(every, "ISO-8859-15", "UTF-8");
  ASSERT_TRUE(utf8.has_value());
  EXPECT_EQ(files::convertedText(*utf8, "UTF-8", "ISO-8859-15"), every);
  EXPECT_EQ(files::convertedText("P\xe4iv\xe4", "ISO-8859-15", "UTF-8"), "Päivä");
  EXPECT_EQ(files::convertedText("\xa4", "ISO-8859-15", "UTF-8"), "€");
}

TEST(TextConversion, WhatIsNoCharacterPassesAsItIs) {
  EXPECT_EQ(files::convertedText("a\xe4 b\xc3", "UTF-8", "ISO-8859-15"), "a\xe4 b\xc3");
  EXPECT_EQ(files::convertedText("‘x’", "UTF-8", "ISO-8859-15//TRANSLIT"), "'x'");
  EXPECT_EQ(files::convertedText("x", "UTF-8", "NO-SUCH-SET"), std::nullopt);
}

}  // namespace
}  // namespace tirmo::testing

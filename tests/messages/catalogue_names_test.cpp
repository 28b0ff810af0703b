// The names gettext looks for a catalogue by, in its order: every one of them is looked at before
// a catalogue is taken, so one left out is a file that could be planted unseen.
#include "messages/catalogue_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tirmo::testing {
namespace {

using Names = std::vector<std::string>;

TEST(CatalogueNames, EveryShorterFormLongestFirst) {
  // A codeset is tried as written, then lowercased without its punctuation; the territory goes
  // only after both.
  EXPECT_EQ(messages::languageVariants("fi_FI.UTF-8"),
            (Names{"fi_FI.UTF-8", "fi_FI.utf8", "fi_FI", "fi.UTF-8", "fi.utf8", "fi"}));
  // Two territory choices, three codeset forms and two modifier choices make twelve names; all six
  // with @euro precede those without.
  EXPECT_EQ(messages::languageVariants("fi_FI.ISO-8859-15@euro"),
            (Names{"fi_FI.ISO-8859-15@euro", "fi_FI.iso885915@euro", "fi_FI@euro",
                   "fi.ISO-8859-15@euro", "fi.iso885915@euro", "fi@euro", "fi_FI.ISO-8859-15",
                   "fi_FI.iso885915", "fi_FI", "fi.ISO-8859-15", "fi.iso885915", "fi"}));
  // The codeset is already in its normal form, so no name repeats: four, not six.
  EXPECT_EQ(messages::languageVariants("fi_FI.utf8"),
            (Names{"fi_FI.utf8", "fi_FI", "fi.utf8", "fi"}));
  EXPECT_EQ(messages::languageVariants("sv"), (Names{"sv"}));
}

TEST(CatalogueNames, LanguageBeforeTheLocaleExceptInC) {
  EXPECT_EQ(messages::languagesToTry("fi_FI.UTF-8", nullptr), (Names{"fi_FI.UTF-8"}));
  EXPECT_EQ(messages::languagesToTry("fi_FI.UTF-8", ""), (Names{"fi_FI.UTF-8"}));
  // C.UTF-8 does not switch the list off as plain C does, and the empty entry between the colons
  // is skipped.
  EXPECT_EQ(messages::languagesToTry("C.UTF-8", "sv::fi"), (Names{"sv", "fi"}));
  EXPECT_EQ(messages::languagesToTry("C", "fi"), Names{});
  // C ends the list, so fi is never reached.
  EXPECT_EQ(messages::languagesToTry("fi_FI.UTF-8", "de:C:fi"), (Names{"de"}));
  EXPECT_EQ(messages::languagesToTry("fi_FI.UTF-8", "POSIX"), Names{});
}

TEST(CatalogueNames, AliasesAsTheAliasFileGivesThem) {
  const std::string aliases =
      "# comment finnish nothing\n"
      "finnish\tfi_FI.ISO-8859-1 extra words\n"
      "  swedish   sv_SE.ISO-8859-1\r\n";
  // The comment line also holds this word, but not as its alias.
  EXPECT_EQ(messages::aliasIn(aliases, "finnish"), "fi_FI.ISO-8859-1");
  EXPECT_EQ(messages::aliasIn(aliases, "FINNISH"), "fi_FI.ISO-8859-1");
  // Leading blanks and the carriage return stay out of the value.
  EXPECT_EQ(messages::aliasIn(aliases, "swedish"), "sv_SE.ISO-8859-1");
  // A prefix of an alias is no match.
  EXPECT_EQ(messages::aliasIn(aliases, "fi"), "");
  EXPECT_EQ(messages::aliasIn(aliases, "#"), "");
}

}  // namespace
}  // namespace tirmo::testing

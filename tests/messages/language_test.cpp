// The messages outside the screens in the user's language, from the program as installed (the
// catalogues beside it) and run as a user runs it: the language chosen by LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG as every GNU program chooses it, English where no catalogue answers, and
// the letters as the character set allows. The Finnish locale the tests need is made by the
// tests' own setup (localedef) and found through LOCPATH, so the machine needs none installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/program_tree.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace tirmo::testing {
namespace {

const std::string kLocales = "LOCPATH=" TIRMO_LOCPATH;
// A locale whose name states no codeset has its character data loaded (newlocale), and the C
// library keeps LOCPATH's list from it for good: that leak is the library's (lsan.supp).
const std::string kLibraryLeaks =
    "LSAN_OPTIONS=suppressions=" TIRMO_FIXTURES_DIR "/../lsan.supp:print_suppressions=0";

enum class Stream { Output, Errors };

struct LanguageCase {
  const char* name;
  std::vector<std::string> environment;
  std::vector<std::string> arguments;
  int status;
  Stream stream;
  std::string text;  // the stream holds it
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string kCheckFixtures = TIRMO_FIXTURES_DIR "/check";
const std::string kMarkerInSmallLetters = kCheckFixtures + "/marker_in_small_letters.cfg";

const char* const kEnglishHelp = "Usage: tirmo [--check [--strict] [--quiet] [FILE...]]\n";
const char* const kFinnishHelp = "Käyttö: tirmo [--check [--strict] [--quiet] [TIEDOSTO...]]\n";

const LanguageCase kCases[] = {
    {"EnglishWithoutALanguage", {"LC_ALL=C.UTF-8"}, {"--help"}, 0, Stream::Output, kEnglishHelp},
    {"FinnishFromLang",
     {kLocales, "LANG=fi_FI.UTF-8"},
     {"--help"},
     0,
     Stream::Output,
     kFinnishHelp},
    {"LcMessagesBeforeLang",
     {kLocales, "LANG=en_US.UTF-8", "LC_MESSAGES=fi_FI.UTF-8"},
     {"--help"},
     0,
     Stream::Output,
     kFinnishHelp},
    {"LcAllBeforeLcMessages",
     {kLocales, "LC_ALL=C", "LC_MESSAGES=fi_FI.UTF-8"},
     {"--help"},
     0,
     Stream::Output,
     kEnglishHelp},
    {"LanguageBeforeTheLocale",
     {"LANG=C.UTF-8", "LANGUAGE=sv:fi"},
     {"--help"},
     0,
     Stream::Output,
     kFinnishHelp},
    {"LanguageIgnoredInTheCLocale",
     {"LC_ALL=C", "LANGUAGE=fi"},
     {"--help"},
     0,
     Stream::Output,
     kEnglishHelp},
    {"EnglishForALanguageWithoutCatalogue",
     {"LANG=C.UTF-8", "LANGUAGE=de"},
     {"--help"},
     0,
     Stream::Output,
     kEnglishHelp},
    // ISO 8859-15 has the letters, as a shell or man in that terminal shows them.
    {"FinnishInLatin9",
     {kLocales, "LANG=fi_FI.ISO-8859-15"},
     {"--help"},
     0,
     Stream::Output,
     "K\xe4ytt\xf6: tirmo [--check [--strict] [--quiet] [TIEDOSTO...]]\n"},
    {"FinnishInLatin9WhereTheNameStatesNoCodeset",
     {kLocales, kLibraryLeaks, "LANG=fi_FI@euro"},
     {"--version"},
     0,
     Stream::Output,
     "\nSill\xe4 EI OLE TAKUUTA siin\xe4 m\xe4\xe4rin kuin laki sen sallii.\n"},
    {"FinnishLettersWithoutUtf8",
     {kLocales, "LANG=fi_FI.UTF-8", "LC_CTYPE=C"},
     {"--help"},
     0,
     Stream::Output,
     "Kaytto: tirmo [--check [--strict] [--quiet] [TIEDOSTO...]]\n"},
    {"VersionInEnglish",
     {"LC_ALL=C.UTF-8"},
     {"--version"},
     0,
     Stream::Output,
     "\nThis is free software: you are free to change and redistribute it.\n"
     "There is NO WARRANTY, to the extent permitted by law.\n"},
    {"VersionInFinnish",
     {kLocales, "LANG=fi_FI.UTF-8"},
     {"--version"},
     0,
     Stream::Output,
     "\nSillä EI OLE TAKUUTA siinä määrin kuin laki sen sallii.\n"},
    {"MisuseInEnglish",
     {"LC_ALL=C.UTF-8"},
     {"--bogus"},
     2,
     Stream::Errors,
     "tirmo: unrecognized option '--bogus'; try 'tirmo --help'\n"},
    {"MisuseInFinnish",
     {kLocales, "LANG=fi_FI.UTF-8"},
     {"extra"},
     2,
     Stream::Errors,
     "tirmo: ylimääräinen argumentti 'extra'; katso 'tirmo --help'\n"},
    {"NoTerminalInEnglish",
     {"LANG=C"},
     {},
     2,
     Stream::Errors,
     "tirmo: standard input and output must be a terminal\n"},
    {"NoTerminalInFinnish",
     {kLocales, "LANG=fi_FI.UTF-8"},
     {},
     2,
     Stream::Errors,
     "tirmo: vakiosyötteen ja -tulosteen on oltava pääte\n"},
    {"CheckInFinnish",
     {kLocales, "LANG=fi_FI.UTF-8"},
     {"--check", kMarkerInSmallLetters},
     1,
     Stream::Output,
     ":18: note: ‘# muut yksiköt’ näyttää otsikolta, mutta otsikon kirjaimet on kirjoitettava "
     "samalla kirjainkoolla\n"},
    {"CheckInFinnishWithoutUtf8",
     {kLocales, "LANG=fi_FI.ISO-8859-15"},
     {"--check", kMarkerInSmallLetters},
     1,
     Stream::Output,
     // The file's text and the messages both in the locale's own letters.
     ":18: note: '# muut yksik\xF6"
     "t' n\xe4ytt\xe4\xe4 otsikolta, mutta otsikon kirjaimet on "
     "kirjoitettava samalla kirjainkoolla\n"},
    {"CheckOneWarningInFinnish",
     {kLocales, "LANG=fi_FI.UTF-8"},
     {"--check", kCheckFixtures + "/decimal_comma.cfg"},
     0,
     Stream::Output,
     ": tirmo lukee tämän tiedoston; siinä on 1 varoitus.\n"},
    {"CheckWarningsInFinnish",
     {kLocales, "LANG=fi_FI.UTF-8"},
     {"--check", "--strict", kCheckFixtures + "/label_255_then_cr_lf.cfg"},
     1,
     Stream::Output,
     ": tirmo lukee tämän tiedoston, mutta siinä on 3 varoitusta, mikä on --strict-valitsimella "
     "virhe.\n"},
    {"CheckerCannotOpenInFinnish",
     {kLocales, "LANG=fi_FI.UTF-8"},
     {"--check", kCheckFixtures},
     1,
     Stream::Errors,
     "tirmo: " + kCheckFixtures + ": hakemisto, ei hintatiedosto\n"},
};

class Language : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(Language, ChosenAsGnuProgramsChooseIt) {
  if (!ProgramTree::buildFolderIsTrusted())
    GTEST_SKIP() << "the build folder lies below a directory others may write to: no catalogue";
  const LanguageCase& c = GetParam();
  std::vector<std::string> command = builtProgramCommand(TIRMO_INSTALLED_PROGRAM);
  command.insert(command.end(), c.arguments.begin(), c.arguments.end());
  const ProcessResult result = runProcess(command, c.environment);
  EXPECT_EQ(result.status, c.status);
  const std::string& stream = c.stream == Stream::Output ? result.output : result.errors;
  EXPECT_NE(stream.find(c.text), std::string::npos) << stream;
}

INSTANTIATE_TEST_SUITE_P(Messages, Language, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The checker's report in Finnish is the English one line for line, in the form editors and build
// tools read: the same file, line and severity (the words error, warning and note stay English
// for them), a translated message after them, and the verdict last as the file's name and a
// translated sentence.
TEST(Language, CheckerReportKeepsTheToolsFormInFinnish) {
  const std::regex place("^([^:]+):([0-9]+): (error|warning|note): (.+)$");
  std::vector<std::string> fixtures;
  for (const auto& entry : std::filesystem::directory_iterator(kCheckFixtures))
    fixtures.push_back(entry.path().string());
  std::sort(fixtures.begin(), fixtures.end());
  for (const std::string& fixture : fixtures) {
    std::vector<std::string> command = builtProgramCommand(TIRMO_INSTALLED_PROGRAM);
    command.insert(command.end(), {"--check", fixture});
    const ProcessResult english = runProcess(command, {"LC_ALL=C.UTF-8"});
    const ProcessResult finnish = runProcess(command, {kLocales, "LANG=fi_FI.UTF-8"});
    EXPECT_EQ(finnish.status, english.status) << fixture;
    const std::vector<std::string> englishLines = linesOf(english.output);
    const std::vector<std::string> finnishLines = linesOf(finnish.output);
    ASSERT_EQ(finnishLines.size(), englishLines.size()) << fixture << ":\n" << finnish.output;
    ASSERT_FALSE(englishLines.empty()) << fixture << ": no report:\n"
                                       << english.errors << finnish.errors;
    for (std::size_t at = 0; at + 1 < englishLines.size(); ++at) {
      std::smatch inEnglish;
      std::smatch inFinnish;
      ASSERT_TRUE(std::regex_match(englishLines[at], inEnglish, place)) << englishLines[at];
      ASSERT_TRUE(std::regex_match(finnishLines[at], inFinnish, place)) << finnishLines[at];
      EXPECT_EQ(inFinnish[1].str() + ":" + inFinnish[2].str() + ": " + inFinnish[3].str(),
                inEnglish[1].str() + ":" + inEnglish[2].str() + ": " + inEnglish[3].str());
      EXPECT_NE(inFinnish[4].str(), inEnglish[4].str()) << "not translated: " << finnishLines[at];
    }
    const std::string verdict = fixture + ": ";
    EXPECT_TRUE(finnishLines.back().starts_with(verdict)) << finnishLines.back();
    EXPECT_FALSE(std::regex_match(finnishLines.back(), place)) << finnishLines.back();
    EXPECT_NE(finnishLines.back(), englishLines.back());
  }
}

// The catalogue beside the program is taken where no other user can have put it, and only there:
// the same tree, its share/ writable by all, gives the English texts (a FIFO there is a row of
// the hostile table, which bounds the wait).
TEST(Language, CatalogueBesideTheProgramOnlyWhereNoOneElseWrites) {
  const std::vector<std::string> finnish = {kLocales, "LANG=fi_FI.UTF-8"};
  {
    const ProgramTree planted(CatalogueBeside::InAWorldWritableTree);
    const ProcessResult result = runProcess(builtProgramCommand(planted.program()), finnish);
    EXPECT_EQ(result.errors, "tirmo: standard input and output must be a terminal\n");
  }
  if (!ProgramTree::buildFolderIsTrusted())
    GTEST_SKIP() << "the build folder is writable by others";
  const ProgramTree installed(CatalogueBeside::AsInstalled);
  const ProcessResult result = runProcess(builtProgramCommand(installed.program()), finnish);
  EXPECT_EQ(result.errors, "tirmo: vakiosyötteen ja -tulosteen on oltava pääte\n");
}

// The line for a terminal that cannot show the picture comes in a terminal, in the language of
// the environment the terminal gives the program.
TEST(Language, TerminalWithoutPicturesTold) {
  TempDir directory;
  PaneOptions options;
  options.workingDirectory = directory.path();
  options.program = TIRMO_INSTALLED_PROGRAM;
  options.environment = {"LANGUAGE=fi", "TERM=dumb"};
  TmuxPane pane(options);
  EXPECT_EQ(pane.waitForExit(), 2);
  EXPECT_EQ(pane.capture().text.at(0),
            "tirmo: tarvitaan kohdistinta siirtävä ja värejä näyttävä pääte (TERM on \"dumb\")");
}

}  // namespace
}  // namespace tirmo::testing

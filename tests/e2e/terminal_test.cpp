// The built program in a real terminal: what it shows matches the console model cell for cell,
// and every way it ends gives the terminal back as it was found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/cp437.h"
#include "support/golden.h"
#include "support/program_run.h"
#include "support/program_tree.h"
#include "support/tariff_fixture.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace tirmo::testing {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

const Files kNoFiles;
const Files kTariffs{{"tirmo.cfg", TariffFixture{}.bytes()}};

// Sets an environment variable for one model run, the way the pane's program sees it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    ::setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (before_) {
      ::setenv(name_, before_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

struct ModelRun {
  display::ScreenImage screen;
  RunEnd end;
  std::string fatalReport;
};

// The console model after the same keys, from a directory with the same files.
ModelRun runModel(const Files& files, std::string_view keys, const char* tmpdir = nullptr) {
  ProgramRun run;
  for (const auto& [name, bytes] : files)
    run.directory.write(name, bytes);
  std::optional<ScopedVariable> variable;
  if (tmpdir != nullptr) variable.emplace("TMPDIR", tmpdir);
  const RunEnd end = run.run(keys);
  return {run.screen(), end, run.fatalReport};
}

::testing::AssertionResult showsModel(const TmuxPane& pane, const display::ScreenImage& model) {
  std::string differences;
  pane.waitFor([&](const PaneScreen& screen) {
    differences = differencesFromModel(model, screen);
    return differences.empty();
  });
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the terminal differs from the model:\n" << differences;
}

// A pane started in a fresh directory holding the files.
struct Started {
  TempDir directory;
  std::optional<TmuxPane> pane;

  explicit Started(const Files& files, PaneOptions options = {}) {
    for (const auto& [name, bytes] : files)
      directory.write(name, bytes);
    options.workingDirectory = directory.path();
    pane.emplace(std::move(options));
  }
};

struct PictureCase {
  const char* name;
  const Files* files;
  const char* keys;
  const char* golden;  // the same screen kept by the model's own tests, if it is one of them
};

void PrintTo(const PictureCase& c, std::ostream* out) {
  *out << c.name;
}

class ShowsThePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ShowsThePicture, AsTheModelHasIt) {
  const PictureCase& c = GetParam();
  const ModelRun model = runModel(*c.files, c.keys);
  Started started(*c.files);
  started.pane->waitForFirstPicture();
  started.pane->typeKeys(c.keys);
  EXPECT_TRUE(showsModel(*started.pane, model.screen)) << "keys \"" << c.keys << "\"";
  if (c.golden != nullptr) {
    EXPECT_EQ(differencesFromModel(loadGolden(c.golden), started.pane->capture()), "") << c.golden;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ShowsThePicture,
    ::testing::Values(PictureCase{"FirstScreen", &kTariffs, "", "first_screen"},
                      PictureCase{"CountStepped", &kTariffs, "++", nullptr},
                      PictureCase{"LocalResult", &kTariffs, "++\rp*\r", "local_result"},
                      PictureCase{"BandQuestion", &kTariffs, "+\rk+++\r", "band_question"},
                      PictureCase{"LongDistanceResult", &kTariffs, "+\rk+++\r2",
                                  "long_distance_result"},
                      PictureCase{"MissingFiles", &kNoFiles, "", "recovery_question"},
                      PictureCase{"DirectoryTyped", &kNoFiles, "xhome/anna", "recovery_typing"},
                      PictureCase{"DirectoryTypedAndCorrected", &kNoFiles, "xsub\bb", nullptr}),
    [](const auto& test) { return std::string(test.param.name); });

// From a directory without the files, the directory question leads to the example tariffs and
// the first screen of a fresh cycle.
TEST(Recovery, TypingTheExampleDirectoryReachesTheMainScreen) {
  Started started(kNoFiles);
  TmuxPane& pane = *started.pane;
  ASSERT_TRUE(showsModel(pane, loadGolden("recovery_question")));
  const std::string examples = std::filesystem::path(TIRMO_EXAMPLES_DIR).relative_path().string();
  pane.typeKeys("x" + examples + "\r");
  EXPECT_TRUE(showsModel(pane, loadGolden("first_screen")));
}

// A path typed in another letter case than the directories': each name of it, the first below
// the root too, is found as the directory spells it.
TEST(Recovery, APathInAnotherLetterCaseIsFoundNameByName) {
  Started started(kNoFiles);
  started.directory.write("Sub/tirmo.cfg", TariffFixture{}.bytes());
  TmuxPane& pane = *started.pane;
  ASSERT_TRUE(showsModel(pane, loadGolden("recovery_question")));
  std::string path = (started.directory.path().relative_path() / "sUB").string();
  // The first name in the other case: upper where the directory has lower, and the other way.
  for (char& c : path) {
    if (c == '/') break;
    c = std::isupper(static_cast<unsigned char>(c)) != 0 ? static_cast<char>(std::tolower(c))
                                                         : static_cast<char>(std::toupper(c));
  }
  pane.typeKeys("x" + path + "\r");
  EXPECT_TRUE(showsModel(pane, loadGolden("first_screen"))) << path;
}

TEST(Ending, AfterMode80LeavesAClearedScreenInDefaultColours) {
  Started started(kNoFiles);
  TmuxPane& pane = *started.pane;
  ASSERT_TRUE(showsModel(pane, runModel(kNoFiles, "").screen));
  pane.press("Escape");
  ASSERT_EQ(pane.waitForExit(), 0);
  const PaneScreen screen = pane.capture();
  EXPECT_TRUE(screen.blank()) << screen.problems << "row 1: " << screen.text.at(0);
  EXPECT_EQ(std::pair(screen.cursorRow, screen.cursorColumn), std::pair(1, 1));
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(pane.settingsAfter(), pane.settingsBefore());
}

// The endings without "mode 80", in a terminal taller than the picture: the picture stays on rows
// 1 to 25, a report (if any) on the row below it, and the cursor shown on the row after that.
struct KeptPictureCase {
  const char* name;
  const Files* files;
  const char* keys;
  const char* tmpdir;  // for the recovery's batch file; a missing one makes the recovery fail
  int status;
};

void PrintTo(const KeptPictureCase& c, std::ostream* out) {
  *out << c.name;
}

class EndingKeepsThePicture : public ::testing::TestWithParam<KeptPictureCase> {};

TEST_P(EndingKeepsThePicture, WithTheCursorBelowIt) {
  const KeptPictureCase& c = GetParam();
  const ModelRun model = runModel(*c.files, c.keys, c.tmpdir);
  ASSERT_NE(model.end, RunEnd::KeysExhausted) << "the keys \"" << c.keys << "\" do not end it";
  PaneOptions options;
  options.rows = 27;
  options.environment.push_back(std::string("TMPDIR=") + c.tmpdir);
  Started started(*c.files, options);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  pane.typeKeys(c.keys);
  ASSERT_EQ(pane.waitForExit(), c.status);
  const PaneScreen screen = pane.capture();
  EXPECT_EQ(differencesFromModel(model.screen, screen, false), "");
  const int reportRows = model.fatalReport.empty() ? 0 : 1;
  EXPECT_EQ(screen.text.at(25), model.fatalReport);
  EXPECT_EQ(std::pair(screen.cursorRow, screen.cursorColumn), std::pair(26 + reportRows, 1));
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(pane.settingsAfter(), pane.settingsBefore());
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingKeepsThePicture,
                         ::testing::Values(KeptPictureCase{"EscAtTheBandPrompt", &kTariffs,
                                                           "\rk\r\x1b", "/tmp", 0},
                                           KeptPictureCase{"FailureWhileRecovering", &kNoFiles,
                                                           "x\r", "/nonexistent", 1}),
                         [](const auto& test) { return std::string(test.param.name); });

class EndingBySignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingBySignal, GivesTheTerminalBackAndDiesOfTheSignal) {
  const int signal = GetParam();
  PaneOptions options;
  options.rows = 27;
  Started started(kNoFiles, options);
  TmuxPane& pane = *started.pane;
  const ModelRun model = runModel(kNoFiles, "x");
  pane.waitForFirstPicture();
  pane.typeKeys("x");
  ASSERT_TRUE(showsModel(pane, model.screen));
  pane.signal(signal);
  ASSERT_EQ(pane.waitForExit(), 128 + signal);
  const PaneScreen screen = pane.capture();
  EXPECT_EQ(differencesFromModel(model.screen, screen, false), "");
  EXPECT_EQ(std::pair(screen.cursorRow, screen.cursorColumn), std::pair(26, 1))
      << "row 26: " << screen.text.at(25) << "\nrow 27: " << screen.text.at(26);
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(pane.settingsAfter(), pane.settingsBefore());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingBySignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGINT),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

// Stopped from outside as a job of a shell, the program gives the terminal back while it waits;
// continued, it takes it over again and paints the whole picture anew, and keys work as before.
// (As the window's own command, where the kernel discards the stop, see tests/hostile.)
TEST(Suspend, GivesTheTerminalBackUntilContinued) {
  PaneOptions options;
  options.asJob = true;
  Started started(kTariffs, options);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  pane.typeKeys("+");
  ASSERT_TRUE(showsModel(pane, runModel(kTariffs, "+").screen));
  const std::string raw = pane.settingsNow();
  pane.signal(SIGTSTP);
  // The settings come back before the cursor is shown, and tmux may not have read the bytes that
  // show it yet: wait for both.
  const PaneScreen stopped = pane.waitFor([&](const PaneScreen& screen) {
    return screen.cursorVisible && pane.settingsNow() == pane.settingsBefore();
  });
  EXPECT_EQ(pane.settingsNow(), pane.settingsBefore());
  EXPECT_TRUE(stopped.cursorVisible);
  pane.press("C-l");  // as if another program had written over the screen meanwhile
  pane.type("roskaa");
  pane.signal(SIGCONT);
  EXPECT_TRUE(showsModel(pane, runModel(kTariffs, "+").screen));
  EXPECT_EQ(pane.settingsNow(), raw);
  pane.typeKeys("+");
  EXPECT_TRUE(showsModel(pane, runModel(kTariffs, "++").screen));
}

TEST(Resize, TooSmallShowsTheNeededSizeThenThePictureComesBack) {
  Started started(kNoFiles);
  TmuxPane& pane = *started.pane;
  const ModelRun model = runModel(kNoFiles, "");
  ASSERT_TRUE(showsModel(pane, model.screen));

  pane.resize(60, 20);
  const std::string notice = "Pääte on liian pieni: tarvitaan 80 x 25 merkkiä, nyt 60 x 20";
  const PaneScreen small = pane.waitFor(
      [&](const PaneScreen& screen) { return screen.rows == 20 && screen.text.at(0) == notice; });
  EXPECT_EQ(small.text.at(0), notice);
  for (std::size_t row = 2; row <= small.text.size(); ++row) {
    EXPECT_EQ(small.text[row - 1], "") << "row " << row;
  }

  struct Size {
    int columns;
    int rows;
  };
  for (const Size size : {Size{100, 30}, Size{80, 25}}) {
    pane.resize(size.columns, size.rows);
    const PaneScreen large = pane.waitFor([&](const PaneScreen& screen) {
      return screen.columns == size.columns && differencesFromModel(model.screen, screen).empty();
    });
    EXPECT_EQ(differencesFromModel(model.screen, large), "") << size.columns << " x " << size.rows;
    for (std::size_t row = 1; row <= large.text.size(); ++row) {
      EXPECT_LE(common::cp437::fromUtf8(large.text[row - 1]).size(), row <= 25 ? 80U : 0U)
          << "row " << row;
    }
  }
}

// A terminal too small from the start shows the notice and nothing else: the first size is read
// from the terminal, as every later one.
TEST(Resize, TooSmallFromTheStartShowsTheNeededSize) {
  PaneOptions options;
  options.columns = 60;
  options.rows = 20;
  Started started(kTariffs, options);
  const std::string notice = "Pääte on liian pieni: tarvitaan 80 x 25 merkkiä, nyt 60 x 20";
  const PaneScreen small =
      started.pane->waitFor([&](const PaneScreen& screen) { return screen.text.at(0) == notice; });
  EXPECT_EQ(small.text.at(0), notice);
  for (std::size_t row = 2; row <= small.text.size(); ++row) {
    EXPECT_EQ(small.text[row - 1], "") << "row " << row;
  }
  EXPECT_FALSE(small.cursorVisible);
}

// Typed while the size notice shows, keys wait: nothing changes that the user cannot see, not
// even the end. Once the picture is back they act, in the order typed.
TEST(Resize, KeysTypedWhileTooSmallActOnlyOnceThePictureIsBack) {
  Started started(kTariffs);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  auto waitForNotice = [&] {
    return pane.waitFor([](const PaneScreen& screen) {
      return screen.rows == 20 && screen.text.at(0).starts_with("Pääte on liian pieni");
    });
  };
  pane.resize(60, 20);
  waitForNotice();
  pane.typeKeys("++");
  pane.resize(80, 25);
  EXPECT_TRUE(showsModel(pane, runModel(kTariffs, "++").screen));

  pane.resize(60, 20);
  waitForNotice();
  pane.press("Escape");
  EXPECT_EQ(pane.waitForExit(std::chrono::milliseconds(500)), std::nullopt)
      << "Esc ended the program unseen";
  EXPECT_TRUE(waitForNotice().text.at(0).starts_with("Pääte on liian pieni"));
  pane.resize(80, 25);
  EXPECT_EQ(pane.waitForExit(), 0);
}

// Keys that come faster than they can be shown (a paste, a key held down over a slow link) are each
// acted on, and the picture goes out once for them all: the pictures between, which no one would
// see, are not sent. Ten keys in one burst take fewer bytes than the last five of ten typed one at
// a time, each waited for (one frame against ten).
TEST(Keys, ABurstOfKeysIsShownOnce) {
  Started started(kTariffs);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  const std::string ten(10, '+');
  std::uintmax_t fiveBefore = 0;
  for (std::size_t typed = 1; typed <= ten.size(); ++typed) {
    if (typed == 6) fiveBefore = pane.outputBytes();
    pane.typeKeys("+");
    ASSERT_TRUE(showsModel(pane, runModel(kTariffs, ten.substr(0, typed)).screen));
  }
  pane.waitUntilSettled();
  const std::uintmax_t burstBefore = pane.outputBytes();
  const std::uintmax_t lastFive = burstBefore - fiveBefore;
  pane.typeBytes(ten);
  ASSERT_TRUE(showsModel(pane, runModel(kTariffs, ten + ten).screen));
  pane.waitUntilSettled();
  const std::uintmax_t burst = pane.outputBytes() - burstBefore;
  EXPECT_LT(burst, lastFive) << "a burst of ten keys took " << burst
                             << " bytes, the last five of ten typed one at a time " << lastFive;
  pane.press("Escape");
  EXPECT_EQ(pane.waitForExit(), 0);
}

// Without a controlling terminal (a session of its own, as setsid starts it) /dev/tty names
// none, and the picture goes to standard output's terminal all the same.
TEST(Output, WithoutAControllingTerminalGoesToStandardOutput) {
  PaneOptions options;
  options.controllingTerminal = false;
  Started started(kTariffs, options);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  ASSERT_TRUE(showsModel(pane, runModel(kTariffs, "").screen));
  pane.typeKeys("+");
  ASSERT_TRUE(showsModel(pane, runModel(kTariffs, "+").screen));
  pane.press("Escape");
  EXPECT_EQ(pane.waitForExit(), 0);
}

// An arrow key split in transit, as over a slow link (Esc, then the rest of its sequence 50 ms
// later), is still one key, which the count prompt ignores; the Esc alone would have ended it.
TEST(Keys, AnArrowKeySplitInTransitIsOneKey) {
  Started started(kTariffs);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  pane.pressThenType("Escape", std::chrono::milliseconds(50), "[A");
  pane.typeKeys("+");
  EXPECT_TRUE(showsModel(pane, runModel(kTariffs, "+").screen));
  EXPECT_EQ(pane.waitForExit(std::chrono::milliseconds(0)), std::nullopt);
}

// The control keys, each typed as a user types it, at the questions and in the directory
// question's typed field, act as the console model has them: Ctrl+C is a key the questions
// ignore, and each is typed into the field as its code, 28 to 31 moving the cursor. Wine's console
// leaves the terminal's signal keys on: its Ctrl+C comes as the control event, which the program
// takes as the key, while Ctrl+\ (quit) and Ctrl+Z (stop) never reach a program under Wine unless
// the terminal leaves them as characters, as these rows' terminal does.
struct ControlKeyCase {
  const char* name;
  const Files* files;
  const char* before;  // keys typed first
  const char* key;     // tmux's name of the key
  const char* code;    // the key in the model, as its character code
  const char* after;   // keys typed after it, which show that it did not end the program
  bool signalKeysOff;  // the terminal's quit and stop keys left as characters
};

void PrintTo(const ControlKeyCase& c, std::ostream* out) {
  *out << c.name;
}

class ControlKeys : public ::testing::TestWithParam<ControlKeyCase> {};

TEST_P(ControlKeys, ActAsTheModelHasThem) {
  const ControlKeyCase& c = GetParam();
  const std::string keys = std::string(c.before) + c.code + c.after;
  const ModelRun model = runModel(*c.files, keys);
  ASSERT_EQ(model.end, RunEnd::KeysExhausted);
  PaneOptions options;
  if (c.signalKeysOff) options.prelude = "stty quit undef susp undef";
  Started started(*c.files, options);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  pane.typeKeys(c.before);
  pane.press(c.key);
  // Under Wine a Ctrl+C comes by way of a signal and the control event, which a key typed at once
  // after it may overtake; a user types the next key once the first has shown.
  ASSERT_TRUE(showsModel(pane, runModel(*c.files, std::string(c.before) + c.code).screen));
  pane.typeKeys(c.after);
  EXPECT_TRUE(showsModel(pane, model.screen));
  EXPECT_EQ(pane.waitForExit(std::chrono::milliseconds(0)), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ControlKeys,
    ::testing::Values(
        ControlKeyCase{"CtrlCAtTheCountQuestion", &kTariffs, "", "C-c", "\x03", "+", false},
        ControlKeyCase{"CtrlCAtTheCallTypeQuestion", &kTariffs, "\r", "C-c", "\x03", "k", false},
        ControlKeyCase{"CtrlCInTheField", &kNoFiles, "xa", "C-c", "\x03", "b", false},
        ControlKeyCase{"CtrlBackslashInTheField", &kNoFiles, "xa", "C-\\", "\x1c", "b", true},
        ControlKeyCase{"CtrlBracketInTheField", &kNoFiles, "xa", "C-]", "\x1d", "b", false},
        ControlKeyCase{"CtrlCaretInTheField", &kNoFiles, "xa", "C-^", "\x1e", "b", false},
        ControlKeyCase{"CtrlUnderscoreInTheField", &kNoFiles, "xa", "C-_", "\x1f", "b", false},
        ControlKeyCase{"CtrlZInTheField", &kNoFiles, "xa", "C-z", "\x1a", "b", true}),
    [](const auto& test) { return std::string(test.param.name); });

// The command line as a user types it in a terminal: a name outside ASCII and outside any ANSI
// code page reaches the file as typed, and on Windows /? and -? ask for the help.
struct ArgumentsCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* file;    // a tariff file of this name in the directory; none if null
  const char* answer;  // the pane shows a row that begins so
  bool windowsOnly;
  const char* language = nullptr;  // LANGUAGE, for the messages' language
};

void PrintTo(const ArgumentsCase& c, std::ostream* out) {
  *out << c.name;
}

class CommandLineInATerminal : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(CommandLineInATerminal, AnswersAsTyped) {
  const ArgumentsCase& c = GetParam();
  if (c.windowsOnly && std::getenv("TIRMO_PROGRAM") == nullptr) {
    GTEST_SKIP() << "for the Windows program only";
  }
  PaneOptions options;
  options.arguments = c.arguments;
  options.environment = {"LC_ALL=C.UTF-8"};
  if (c.language != nullptr) options.environment.push_back(std::string("LANGUAGE=") + c.language);
  // The file is there before the program starts, which may look for it at once.
  Files files;
  if (c.file != nullptr) files.emplace_back(c.file, TariffFixture{}.bytes());
  Started started(files, options);
  TmuxPane& pane = *started.pane;
  EXPECT_EQ(pane.waitForExit(), 0);
  const PaneScreen screen = pane.waitFor([&](const PaneScreen& shown) {
    return std::any_of(shown.text.begin(), shown.text.end(),
                       [&](const std::string& row) { return row.starts_with(c.answer); });
  });
  std::string rows;
  for (const std::string& row : screen.text)
    rows += "\n" + row;
  EXPECT_NE(rows.find(std::string("\n") + c.answer), std::string::npos) << rows;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineInATerminal,
    ::testing::Values(
        ArgumentsCase{"NameWithOUmlaut",
                      {"--check", "hinnat-työ.cfg"},
                      "hinnat-työ.cfg",
                      "hinnat-työ.cfg",
                      false},
        ArgumentsCase{"NameWithOmega", {"--check", "Ωmega.cfg"}, "Ωmega.cfg", "Ωmega.cfg", false},
        ArgumentsCase{"SlashQuestionMark", {"/?"}, nullptr, "Usage: tirmo", true},
        ArgumentsCase{"DashQuestionMark", {"-?"}, nullptr, "Usage: tirmo", true},
        ArgumentsCase{"SlashQuestionMarkInFinnish", {"/?"}, nullptr, "Käyttö: tirmo", true, "fi"},
        ArgumentsCase{"TheFinnishManualNamedInFinnish",
                      {"/?"},
                      nullptr,
                      "Koko ohje: tirmo.fi.html",
                      true,
                      "fi"}),
    [](const auto& test) { return std::string(test.param.name); });

// In a locale of ISO 8859-15 the terminal sends ä as one byte, and a shell there names its files in
// those bytes: "Päivä" typed at the directory question names the directory the user's shell
// calls Päivä (its name in ISO 8859-15), and the program goes on from its tariff file there. The
// screens go out without UTF-8, so they are read as text.
TEST(Keys, ANameTypedInIso8859_15IsTheDirectorysName) {
  PaneOptions options;
  options.environment = {"LC_ALL=fi_FI.ISO-8859-15"};
  Started started(kNoFiles, options);
  std::filesystem::create_directory(started.directory.path() / "P\xe4iv\xe4");
  std::ofstream(started.directory.path() / "P\xe4iv\xe4" / "tirmo.cfg", std::ios::binary)
      << TariffFixture{}.bytes();
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  const std::string path = started.directory.path().relative_path().string() + "/P\xe4iv\xe4";
  pane.typeKeys("x");
  pane.typeBytes(path);
  // The field shows ä as ISO 8859-15's byte, which tmux, taking UTF-8 alone, leaves out of its
  // screen: what it reads of "Päivä" is "Piv" (the letters themselves are judged in an emulator of
  // that set, tests/terminal/renderer_test.cpp).
  const PaneScreen typed =
      pane.waitFor([](const PaneScreen& screen) { return screen.text.at(5).ends_with("/Piv"); });
  EXPECT_EQ(typed.text.at(5), "C:\\" + started.directory.path().relative_path().string() + "/Piv");
  pane.typeKeys("\r");
  const PaneScreen first = pane.waitFor([](const PaneScreen& screen) {
    return screen.text.at(5).find("Montako puhelua soitit?") != std::string::npos;
  });
  EXPECT_NE(first.text.at(5).find("Montako puhelua soitit?"), std::string::npos)
      << first.text.at(5);
}

struct NoPictureCase {
  const char* name;
  const char* redirections;
  std::vector<std::string> environment;
  std::vector<std::string> unset;
  const char* message;
  bool finnish = false;  // from the catalogue beside the built program, or built into it
};

void PrintTo(const NoPictureCase& c, std::ostream* out) {
  *out << c.name;
}

class NoPicturePossible : public ::testing::TestWithParam<NoPictureCase> {};

// The one line on the screen is the message; the terminal is left as it was.
TEST_P(NoPicturePossible, SaysSoAndFails) {
  const NoPictureCase& c = GetParam();
  if (c.finnish && std::getenv("TIRMO_PROGRAM") == nullptr && !ProgramTree::buildFolderIsTrusted())
    GTEST_SKIP() << "the build folder lies below a directory others may write to: no catalogue";
  PaneOptions options;
  options.redirections = c.redirections;
  options.environment = c.environment;
  options.unset = c.unset;
  Started started(kNoFiles, options);
  TmuxPane& pane = *started.pane;
  EXPECT_EQ(pane.waitForExit(), 2);
  const PaneScreen screen = pane.capture();
  EXPECT_EQ(screen.text.at(0), c.message);
  for (std::size_t row = 2; row <= screen.text.size(); ++row) {
    EXPECT_EQ(screen.text[row - 1], "") << "row " << row;
  }
  EXPECT_EQ(pane.settingsAfter(), pane.settingsBefore());
}

// The lines are the English messages where the locale names no language, and the Finnish ones
// where LANGUAGE or the locale names Finnish: on Windows, where LANGUAGE is read as on Linux and
// the locale is the user's display language (Wine's, from LC_ALL), from the catalogue built into
// the program. The rest of the languages are the messages' own tests.
INSTANTIATE_TEST_SUITE_P(
    Terminals, NoPicturePossible,
    ::testing::Values(
        NoPictureCase{"InputFromNull",
                      "</dev/null",
                      {"LC_ALL=C.UTF-8"},
                      {},
                      "tirmo: standard input and output must be a terminal"},
        NoPictureCase{"OutputToNull",
                      ">/dev/null",
                      {"LC_ALL=C.UTF-8"},
                      {},
                      "tirmo: standard input and output must be a terminal"},
        NoPictureCase{"InputFromNullInTheCLocale",
                      "</dev/null",
                      {"LC_ALL=C"},
                      {},
                      "tirmo: standard input and output must be a terminal"},
        NoPictureCase{"DumbTerminal",
                      "",
                      {"LC_ALL=C.UTF-8", "TERM=dumb"},
                      {},
                      "tirmo: the terminal cannot move its cursor or show colours (TERM "
                      "is \"dumb\")"},
        NoPictureCase{"NoTerm",
                      "",
                      {"LC_ALL=C.UTF-8"},
                      {"TERM"},
                      "tirmo: the terminal cannot move its cursor or show colours (TERM "
                      "is not set)"},
        NoPictureCase{"InputFromNullInFinnishByLanguage",
                      "</dev/null",
                      {"LC_ALL=C.UTF-8", "LANGUAGE=sv:fi"},
                      {},
                      "tirmo: vakiosyötteen ja -tulosteen on oltava pääte",
                      true},
        NoPictureCase{"InputFromNullInFinnishByTheLocale",
                      "</dev/null",
                      {"LOCPATH=" TIRMO_LOCPATH, "LC_ALL=fi_FI.UTF-8"},
                      {},
                      "tirmo: vakiosyötteen ja -tulosteen on oltava pääte",
                      true}),
    [](const auto& test) { return std::string(test.param.name); });

// The Windows build under Wine, in the console harness (TIRMO_PROGRAM): the console's modes, code
// pages and cursor come back exactly as found when the user leaves with Esc. (Ctrl+C is a key, as
// the control keys' rows show; Ctrl+Break, the control event that ends the program from outside,
// cannot be made under Wine, whose GenerateConsoleCtrlEvent fails in a Unix terminal's console.)
TEST(WindowsConsole, GivenBackAsFoundAfterEsc) {
  if (std::getenv("TIRMO_PROGRAM") == nullptr) GTEST_SKIP() << "for the Windows program only";
  Started started(kTariffs);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  pane.typeKeys("+");
  ASSERT_TRUE(showsModel(pane, runModel(kTariffs, "+").screen));
  pane.press("Escape");
  ASSERT_NE(pane.waitForExit(), std::nullopt);
  EXPECT_NE(pane.consoleBefore(), "");
  EXPECT_EQ(pane.settingsAfter(), pane.settingsBefore());
}

// A console whose input handle cannot be read (the harness gives the program the console's output
// as its input): the first key typed makes the read fail, and the program ends with its line and
// the console given back, where it once waited on the handle again and again for ever.
TEST(WindowsConsole, AnInputThatCannotBeReadEndsTheProgramWithItsLine) {
  if (std::getenv("TIRMO_PROGRAM") == nullptr) GTEST_SKIP() << "for the Windows program only";
  PaneOptions options;
  options.rows = 27;
  options.environment = {"TIRMO_HARNESS_INPUT=output"};
  Started started(kTariffs, options);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  pane.typeKeys("+");
  ASSERT_EQ(pane.waitForExit(), 1);
  // Wine's console writes the line where its own buffer has the cursor, which the picture's
  // sequences never moved: from row 25, broken where that buffer's row ends.
  std::string below;
  for (std::size_t row = 24; row < pane.capture().text.size(); ++row)
    below += pane.capture().text[row];
  EXPECT_NE(below.find("tirmo: the console refused the call ReadConsoleInputW (Windows error "),
            std::string::npos)
      << below;
  EXPECT_EQ(pane.settingsAfter(), pane.settingsBefore());
}

}  // namespace
}  // namespace tirmo::testing

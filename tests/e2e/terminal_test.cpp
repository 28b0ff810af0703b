// The built program in a real terminal: what it shows matches the console model cell for cell,
// and every way it ends gives the terminal back as it was found.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/cp437.h"
#include "support/golden.h"
#include "support/program_run.h"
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

// Types keys as the console reads them: Enter, Esc and Backspace by their key names, so that an
// Esc is never read together with the keys after it; everything else literally.
void typeKeys(TmuxPane& pane, std::string_view keys) {
  std::string literal;
  auto flush = [&] {
    if (!literal.empty()) pane.type(common::cp437::toUtf8(literal));
    literal.clear();
  };
  for (char key : keys) {
    const char* name = key == '\r' ? "Enter" : key == 27 ? "Escape" : key == 8 ? "BSpace" : nullptr;
    if (name == nullptr) {
      literal += key;
      continue;
    }
    flush();
    pane.press(name);
  }
  flush();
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
  typeKeys(*started.pane, c.keys);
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
  typeKeys(pane, "x" + examples + "\r");
  EXPECT_TRUE(showsModel(pane, loadGolden("first_screen")));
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
  typeKeys(pane, c.keys);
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
  typeKeys(pane, "x");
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

std::string signalName(int signal) {
  if (signal == SIGRTMIN) return "RTMIN";
  if (signal == SIGRTMAX) return "RTMAX";
  return sigabbrev_np(signal);
}

// Every signal whose default action ends a program and that can be caught, those that dump core
// included; SIGXFSZ is the program's own failure instead.
INSTANTIATE_TEST_SUITE_P(
    Signals, EndingBySignal,
    ::testing::Values(SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1,
                      SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM,
                      SIGPROF, SIGPOLL, SIGPWR, SIGSYS, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX),
    [](const auto& test) {
      return test.param == SIGRTMIN + 5 ? std::string("RTMINPLUS5") : signalName(test.param);
    });

// While the terminal takes no output, the program still ends at once at these signals, with the
// terminal's settings given back; the bytes that show the cursor again wait in vain.
class EndingWhileStalled : public ::testing::TestWithParam<int> {};

TEST_P(EndingWhileStalled, GivesTheSettingsBack) {
  const int signal = GetParam();
  Started started(kTariffs);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  ASSERT_TRUE(showsModel(pane, runModel(kTariffs, "").screen));
  pane.holdOutput(true);
  // A key whose frame cannot be written; the program is then waiting on the terminal.
  typeKeys(pane, "+");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  pane.signal(signal);
  const auto status = pane.waitForExit(std::chrono::seconds(3));
  pane.holdOutput(false);
  ASSERT_EQ(status, 128 + signal);
  EXPECT_EQ(pane.settingsAfter(), pane.settingsBefore());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingWhileStalled, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& test) { return signalName(test.param); });

// Stopped from outside as a job of a shell, the program gives the terminal back while it waits;
// continued, it takes it over again. As the window's own command its process group is orphaned
// and the kernel discards the stop: the program takes the terminal back at once. Either way it
// paints the whole picture anew over whatever was written meanwhile, and keys act as before.
class Suspend : public ::testing::TestWithParam<bool> {};

TEST_P(Suspend, TakesTheTerminalBackWhenItGoesOn) {
  const bool asJob = GetParam();
  PaneOptions options;
  options.asJob = asJob;
  Started started(kTariffs, options);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  typeKeys(pane, "+");
  ASSERT_TRUE(showsModel(pane, runModel(kTariffs, "+").screen));
  const std::string raw = pane.settingsNow();
  if (asJob) {
    pane.signal(SIGTSTP);
    // The settings come back before the cursor is shown, and tmux may not have read the bytes
    // that show it yet: wait for both.
    const PaneScreen stopped = pane.waitFor([&](const PaneScreen& screen) {
      return screen.cursorVisible && pane.settingsNow() == pane.settingsBefore();
    });
    EXPECT_EQ(pane.settingsNow(), pane.settingsBefore());
    EXPECT_TRUE(stopped.cursorVisible);
    pane.press("C-l");  // as if another program had written over the screen meanwhile
    pane.type("roskaa");
    pane.signal(SIGCONT);
  } else {
    pane.writeOver("\x1b[2J\x1b[5;5Hroskaa");
    pane.signal(SIGTSTP);
  }
  EXPECT_TRUE(showsModel(pane, runModel(kTariffs, "+").screen));
  EXPECT_EQ(pane.settingsNow(), raw);
  typeKeys(pane, "+");
  EXPECT_TRUE(showsModel(pane, runModel(kTariffs, "++").screen));
}

INSTANTIATE_TEST_SUITE_P(Stops, Suspend, ::testing::Bool(), [](const auto& test) {
  return std::string(test.param ? "AsAJob" : "AsTheWindowsOwnCommand");
});

// Too small for the picture, the terminal shows the longest notice that fits, broken between
// words and never inside a size; on a single cell nothing fits.
TEST(Resize, TheNoticeFitsEverySize) {
  Started started(kNoFiles);
  TmuxPane& pane = *started.pane;
  ASSERT_TRUE(showsModel(pane, runModel(kNoFiles, "").screen));
  struct Size {
    int columns;
    int rows;
    std::vector<std::string> lines;
  };
  const Size sizes[] = {
      {59, 24, {"Pääte on liian pieni: tarvitaan 80 x 25 merkkiä, nyt", "59 x 24"}},
      {20, 5, {"Pääte on liian", "pieni: tarvitaan", "80 x 25 merkkiä, nyt", "20 x 5", ""}},
      {1, 1, {""}},
  };
  for (const Size& size : sizes) {
    pane.resize(size.columns, size.rows);
    const PaneScreen small = pane.waitFor([&](const PaneScreen& screen) {
      std::vector<std::string> top = screen.text;
      top.resize(size.lines.size());
      return screen.columns == size.columns && screen.rows == size.rows && top == size.lines;
    });
    std::vector<std::string> top = small.text;
    top.resize(size.lines.size());
    EXPECT_EQ(top, size.lines) << size.columns << " x " << size.rows;
    for (std::size_t row = size.lines.size() + 1; row <= small.text.size(); ++row)
      EXPECT_EQ(small.text[row - 1], "") << size.columns << " x " << size.rows << ", row " << row;
  }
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
  typeKeys(pane, "++");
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

// An arrow key split in transit, as over a slow link (Esc, then the rest of its sequence 50 ms
// later), is still one key, which the count prompt ignores; the Esc alone would have ended it.
TEST(Keys, AnArrowKeySplitInTransitIsOneKey) {
  Started started(kTariffs);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  pane.pressThenType("Escape", std::chrono::milliseconds(50), "[A");
  typeKeys(pane, "+");
  EXPECT_TRUE(showsModel(pane, runModel(kTariffs, "+").screen));
  EXPECT_EQ(pane.waitForExit(std::chrono::milliseconds(0)), std::nullopt);
}

// A byte that begins a UTF-8 character and never gets the rest (a Latin-1 terminal's ä) is a key
// of its own once the wait for the rest is over, without the next key: here the ä of the field.
TEST(Keys, AByteThatBeginsNoCharacterIsItsLatin1Letter) {
  Started started(kNoFiles);
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  typeKeys(pane, "x");
  pane.typeBytes("\xe4");
  EXPECT_TRUE(showsModel(pane, runModel(kNoFiles, "x\x84").screen));
}

// In a locale of ISO 8859-15 the terminal sends ä as one byte: "Päivä" typed at the directory
// question is the directory Päivä, and the program goes on from its tariff file there. The
// screens go out without UTF-8, so they are read as text.
TEST(Keys, AnIso8859LocaleTypesItsLetters) {
  PaneOptions options;
  options.environment = {"LC_ALL=fi_FI.ISO-8859-15"};
  Started started(kNoFiles, options);
  started.directory.write("Päivä/tirmo.cfg", TariffFixture{}.bytes());
  TmuxPane& pane = *started.pane;
  pane.waitForFirstPicture();
  const std::string path = started.directory.path().relative_path().string() + "/P\xe4iv\xe4";
  typeKeys(pane, "x");
  pane.typeBytes(path);
  const PaneScreen typed =
      pane.waitFor([](const PaneScreen& screen) { return screen.text.at(5).ends_with("/Paiva"); });
  EXPECT_EQ(typed.text.at(5),
            "C:\\" + started.directory.path().relative_path().string() + "/Paiva");
  typeKeys(pane, "\r");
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
};

void PrintTo(const NoPictureCase& c, std::ostream* out) {
  *out << c.name;
}

class NoPicturePossible : public ::testing::TestWithParam<NoPictureCase> {};

// The one line on the screen is the message; the terminal is left as it was.
TEST_P(NoPicturePossible, SaysSoAndFails) {
  const NoPictureCase& c = GetParam();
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

// Without UTF-8 the Finnish letters go as their base letters, as on the screen.
INSTANTIATE_TEST_SUITE_P(
    Terminals, NoPicturePossible,
    ::testing::Values(
        NoPictureCase{"InputFromNull",
                      "</dev/null",
                      {"LC_ALL=C.UTF-8"},
                      {},
                      "tirmo: vakiosyötteen ja -tulosteen on oltava pääte"},
        NoPictureCase{"OutputToNull",
                      ">/dev/null",
                      {"LC_ALL=C.UTF-8"},
                      {},
                      "tirmo: vakiosyötteen ja -tulosteen on oltava pääte"},
        NoPictureCase{"InputFromNullWithoutUtf8",
                      "</dev/null",
                      {"LC_ALL=C"},
                      {},
                      "tirmo: vakiosyotteen ja -tulosteen on oltava paate"},
        NoPictureCase{"DumbTerminal",
                      "",
                      {"LC_ALL=C.UTF-8", "TERM=dumb"},
                      {},
                      "tirmo: tarvitaan kohdistinta siirtävä ja värejä näyttävä pääte (TERM on "
                      "\"dumb\")"},
        NoPictureCase{"NoTerm",
                      "",
                      {"LC_ALL=C.UTF-8"},
                      {"TERM"},
                      "tirmo: tarvitaan kohdistinta siirtävä ja värejä näyttävä pääte (TERM "
                      "puuttuu)"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tirmo::testing

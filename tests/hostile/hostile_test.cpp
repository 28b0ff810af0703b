// The built program in a real terminal under hostile conditions: signals, resource limits, odd
// directories, two programs in one directory, output that goes nowhere. Each row of a table is one
// condition, and says what must hold once every program of the row has ended: the exit status;
// the terminal (its settings as stty shows them before and after, the cursor shown, autowrap on);
// the line below the picture (the report of a failure, or nothing); and the files (the names and
// bytes in the program's directory, and nothing left in its TMPDIR).
//
// To add a row, append a Row to a table below, or make a table of your own and instantiate it with
// INSTANTIATE_TEST_SUITE_P(YourTable, Hostile, ::testing::ValuesIn(kYourRows), rowName):
//   name      unique, CamelCase: the test's name;
//   start     the files in the program's directory, the environment, the shell commands run just
//             before the program starts (a limit: "ulimit -f 0"), the redirections of its streams,
//             the pane's size, how many programs run in the directory at once, and whether that
//             directory lies deeper than the longest path below a directory no one may read;
//   steps     what is done while the programs run, in order: keys(), waitForText(), sendSignal(),
//             or a lambda over Running for anything else; a step that cannot be done throws;
//   expected  the exit status of every program; Terminal::AsFound, Terminal::SettingsAsFound
//             where the terminal takes no more bytes at the end (its settings still come back,
//             the bytes that show the cursor cannot), or Terminal::Unchecked where no code can
//             run (SIGKILL); the text of one pane row after the end (row 26, the line
//             below the picture, unless a row says otherwise), "" when it must be empty; and the
//             directory afterwards, or kUnchanged when it must hold what it started with.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/program_tree.h"
#include "support/tariff_fixture.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace tirmo::testing {
namespace {

using namespace std::chrono_literals;

// A directory's entries by name: a regular file's bytes, or what else the entry is.
using Files = std::map<std::string, std::string>;

const std::string kFontBytes = std::string("font loader\0\x01\x02", 14);

Files tariffsAnd(Files more) {
  more.emplace("tirmo.cfg", TariffFixture{}.bytes());
  return more;
}

enum class Where {
  Fresh,                // a fresh directory
  DeepBelowUnreadable,  // deeper than the system's longest path, below a directory no one reads
};

struct Start {
  Files files{};
  std::vector<std::string> arguments{};
  std::vector<std::string> environment{};
  std::string prelude{};
  std::string redirections{};
  int columns = 80;
  int rows = 27;  // room below the picture for a report and the cursor
  int instances = 1;
  Where where = Where::Fresh;
  bool unsanitized = false;  // for a limit on memory or descriptors
  bool orphanedJob = false;  // a background job whose shell has gone (PaneOptions::orphaned)
  // The program copied into a tree of its own with this catalogue beside it, and run from there.
  std::optional<CatalogueBeside> catalogue{};
};

// The running programs, one pane each, all started in the same directory.
struct Running {
  std::vector<std::unique_ptr<TmuxPane>> panes;
  std::filesystem::path directory;  // where they started, absolute
};

using Step = std::function<void(Running&)>;

enum class Terminal { AsFound, SettingsAsFound, Unchecked };

struct Expected {
  int status = 0;
  Terminal terminal = Terminal::AsFound;
  std::string line;  // the text of lineRow, where "*" stands for any characters
  int lineRow = 26;
  std::optional<Files> files;  // kUnchanged: what the directory started with
};

const std::optional<Files> kUnchanged;

struct Row {
  const char* name;
  Start start;
  std::vector<Step> steps;
  Expected expected;
};

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

// Whether text is the pattern, where each "*" in it stands for any run of characters.
bool matches(std::string_view text, std::string_view pattern) {
  const auto star = pattern.find('*');
  if (star == std::string_view::npos) return text == pattern;
  if (!text.starts_with(pattern.substr(0, star))) return false;
  for (std::size_t from = star; from <= text.size(); ++from) {
    if (matches(text.substr(from), pattern.substr(star + 1))) return true;
  }
  return false;
}

std::string paneText(const PaneScreen& screen) {
  std::string text;
  for (std::size_t row = 0; row < screen.text.size(); ++row) {
    text += std::to_string(row + 1) + ": " + screen.text[row] + "\n";
  }
  return text;
}

// Keys typed into one program (all of them, when instance is negative).
Step keys(std::string cp437Keys, int instance = -1) {
  return [cp437Keys, instance](Running& running) {
    for (std::size_t i = 0; i < running.panes.size(); ++i) {
      if (instance < 0 || static_cast<std::size_t>(instance) == i) {
        running.panes[i]->typeKeys(cp437Keys);
      }
    }
  };
}

// Waits until every program shows the text on some row.
Step waitForText(std::string text) {
  return [text](Running& running) {
    for (const auto& pane : running.panes) {
      const PaneScreen screen = pane->waitFor([&](const PaneScreen& shown) {
        for (const std::string& row : shown.text) {
          if (row.find(text) != std::string::npos) return true;
        }
        return false;
      });
      bool found = false;
      for (const std::string& row : screen.text)
        found = found || row.find(text) != std::string::npos;
      if (!found) throw std::runtime_error("\"" + text + "\" never shown:\n" + paneText(screen));
    }
  };
}

Step sendSignal(int signal, int instance = -1) {
  return [signal, instance](Running& running) {
    for (std::size_t i = 0; i < running.panes.size(); ++i) {
      if (instance < 0 || static_cast<std::size_t>(instance) == i) running.panes[i]->signal(signal);
    }
  };
}

// The path of the programs' directory from the root, as the directory question takes it, then
// bytes as the terminal sends them.
Step typedFromTheRoot(std::string typed) {
  return [typed](Running& running) {
    const std::string path = running.directory.relative_path().string() + "/";
    for (const auto& pane : running.panes)
      pane->typeBytes(path + typed);
  };
}

Step pause(std::chrono::milliseconds time) {
  return [time](Running&) { std::this_thread::sleep_for(time); };
}

// An open directory, listed and removed through its descriptor, so that a path longer than the
// system allows is no obstacle.
class DirectoryHandle {
 public:
  explicit DirectoryHandle(int descriptor) : descriptor_(descriptor) {
    if (descriptor_ < 0) throw std::runtime_error(std::string("open: ") + std::strerror(errno));
  }
  DirectoryHandle(const DirectoryHandle& parent, const std::string& name)
      : DirectoryHandle(::openat(parent.descriptor_, name.c_str(), O_RDONLY | O_DIRECTORY)) {}
  ~DirectoryHandle() { ::close(descriptor_); }
  DirectoryHandle(const DirectoryHandle&) = delete;
  DirectoryHandle& operator=(const DirectoryHandle&) = delete;

  void makeDirectory(const std::string& name, mode_t mode = 0700) const {
    if (::mkdirat(descriptor_, name.c_str(), mode) != 0)
      throw std::runtime_error(std::string("mkdirat: ") + std::strerror(errno));
  }
  void write(const std::string& name, const std::string& bytes) const {
    const int file = ::openat(descriptor_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0 || ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error(std::string("writing " + name + ": ") + std::strerror(errno));
    ::close(file);
  }
  void permit(const std::string& name, mode_t mode) const {
    if (::fchmodat(descriptor_, name.c_str(), mode, 0) != 0)
      throw std::runtime_error(std::string("permitting " + name + ": ") + std::strerror(errno));
  }

  Files listing() const {
    Files files;
    const int copy = ::dup(descriptor_);
    DIR* const listing = ::fdopendir(copy);
    if (listing == nullptr) throw std::runtime_error("fdopendir failed");
    ::rewinddir(listing);
    while (const dirent* entry = ::readdir(listing)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      struct stat status {};
      ::fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW);
      if (S_ISREG(status.st_mode)) {
        const int file = ::openat(descriptor_, name.c_str(), O_RDONLY);
        std::string bytes;
        char buffer[4096];
        for (ssize_t count; (count = ::read(file, buffer, sizeof buffer)) > 0;)
          bytes.append(buffer, static_cast<std::size_t>(count));
        ::close(file);
        files[name] = bytes;
      } else {
        files[name] = S_ISDIR(status.st_mode) ? "(a directory)" : "(neither file nor directory)";
      }
    }
    ::closedir(listing);
    return files;
  }

  // Removes the entry and everything below it.
  void remove(const std::string& name) const {
    struct stat status {};
    if (::fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISDIR(status.st_mode)) {
      permit(name, 0700);
      {
        const DirectoryHandle inner(*this, name);
        for (const auto& [entry, bytes] : inner.listing())
          inner.remove(entry);
      }
      ::unlinkat(descriptor_, name.c_str(), AT_REMOVEDIR);
    } else {
      ::unlinkat(descriptor_, name.c_str(), 0);
    }
  }

 private:
  int descriptor_;
};

// The programs' directory, below a fresh temporary one.
class Place {
 public:
  Place(Where where, const Files& files) {
    const DirectoryHandle root(::open(root_.path().c_str(), O_RDONLY | O_DIRECTORY));
    root.makeDirectory("place");
    std::unique_ptr<DirectoryHandle> here = std::make_unique<DirectoryHandle>(root, "place");
    if (where == Where::DeepBelowUnreadable) {
      // Past the longest path the system tells by name (4096 bytes on Linux), the current
      // directory can only be found by reading every directory up to the root, and one of them
      // may not be read. Each step is entered by itself, never by the whole path.
      prelude_ = "cd -P place";
      const std::string step(200, 'd');
      for (int depth = 0; depth < 24; ++depth) {
        here->makeDirectory(step);
        here = std::make_unique<DirectoryHandle>(*here, step);
        prelude_ += " && cd -P " + step;
      }
      root.permit("place", 0300);
    } else {
      prelude_ = "cd -P place";
    }
    for (const auto& [name, bytes] : files)
      here->write(name, bytes);
    here_ = std::move(here);
  }
  ~Place() {
    here_.reset();
    const DirectoryHandle root(::open(root_.path().c_str(), O_RDONLY | O_DIRECTORY));
    root.remove("place");
  }

  const std::filesystem::path& root() const { return root_.path(); }
  // The shell commands that enter it from root().
  const std::string& entering() const { return prelude_; }
  Files listing() const { return here_->listing(); }

 private:
  TempDir root_;
  std::string prelude_;
  std::unique_ptr<DirectoryHandle> here_;
};

class Hostile : public ::testing::TestWithParam<Row> {};

TEST_P(Hostile, EndsAsTheRowExpects) {
  const Row& row = GetParam();
  const Start& start = row.start;
  const Place place(start.where, start.files);
  const TempDir tmpdir;
  std::optional<ProgramTree> tree;
  if (start.catalogue) tree.emplace(*start.catalogue);
  Running running;
  running.directory = place.root() / "place";
  for (int i = 0; i < start.instances; ++i) {
    PaneOptions options;
    options.workingDirectory = place.root();
    options.columns = start.columns;
    options.rows = start.rows;
    options.environment = start.environment;
    options.environment.push_back("TMPDIR=" + tmpdir.path().string());
    options.prelude = place.entering() + (start.prelude.empty() ? "" : " && " + start.prelude);
    options.arguments = start.arguments;
    if (start.unsanitized) options.program = TIRMO_UNSANITIZED_BINARY;
    if (tree) options.program = tree->program();
    options.redirections = start.redirections;
    options.asJob = options.orphaned = start.orphanedJob;
    running.panes.push_back(std::make_unique<TmuxPane>(options));
  }
  for (const Step& step : row.steps)
    step(running);

  const Expected& expected = row.expected;
  for (std::size_t i = 0; i < running.panes.size(); ++i) {
    const TmuxPane& pane = *running.panes[i];
    SCOPED_TRACE("program " + std::to_string(i + 1));
    const std::optional<int> status = pane.waitForExit();
    ASSERT_TRUE(status.has_value()) << "still running:\n" << paneText(pane.capture());
    EXPECT_EQ(*status, expected.status) << paneText(pane.capture());
    const PaneScreen screen = pane.waitUntilSettled();
    if (expected.terminal != Terminal::Unchecked) {
      EXPECT_EQ(pane.settingsAfter(), pane.settingsBefore()) << "stty -g after and before";
    }
    if (expected.terminal == Terminal::AsFound) {
      EXPECT_TRUE(screen.cursorVisible) << "the cursor is left hidden";
      EXPECT_TRUE(screen.autowrap) << "autowrap is left off";
    }
    EXPECT_TRUE(
        matches(screen.text.at(static_cast<std::size_t>(expected.lineRow - 1)), expected.line))
        << "row " << expected.lineRow << " is not \"" << expected.line << "\" in:\n"
        << paneText(screen);
  }
  EXPECT_EQ(place.listing(), expected.files.value_or(start.files));
  EXPECT_EQ(DirectoryHandle(::open(tmpdir.path().c_str(), O_RDONLY | O_DIRECTORY)).listing(),
            Files{})
      << "left behind in TMPDIR";
}

const char* const kCountQuestion = "Montako puhelua soitit?";
const char* const kDirectoryQuestion = "Tarvittavia tiedostoja ei löydy";
// Two whole calculations, each followed by Enter and so by a new cycle that runs the font
// loader's lines again.
const char* const kTwoCycles = "+\rp+\r\r+\rp+\r\r";
const std::string kOtherFontBytes = "the other spelling's own bytes";

// The font loader's lines, whatever the loader is called and whatever stands beside it, and ends
// no code can see: nothing renames a file, so nothing is left renamed.
const Row kFontRows[] = {
    {"FontDatOverThreeCycles",
     {tariffsAnd({{"FONT.DAT", kFontBytes}})},
     {waitForText(kCountQuestion), keys(kTwoCycles), waitForText(kCountQuestion), keys("\x1b")},
     {0, Terminal::AsFound, "", 26, kUnchanged}},
    {"FontDatAndFontDatInMixedCase",
     {tariffsAnd({{"FONT.DAT", kFontBytes}, {"Font.Dat", kOtherFontBytes}})},
     {waitForText(kCountQuestion), keys(kTwoCycles), waitForText(kCountQuestion), keys("\x1b")},
     {0, Terminal::AsFound, "", 26, kUnchanged}},
    {"AnACOfTheUsersOwnAndNoFontDat",
     {tariffsAnd({{"a.com", "the user's own program"}})},
     {waitForText(kCountQuestion), keys(kTwoCycles), waitForText(kCountQuestion), keys("\x1b")},
     {0, Terminal::AsFound, "", 26, kUnchanged}},
    // Stopped after the loader's lines, a TERM waits for the continuation and then ends it.
    {"TermWhileStoppedAtTheCount",
     {tariffsAnd({{"FONT.DAT", kFontBytes}, {"Font.Dat", kOtherFontBytes}})},
     {waitForText(kCountQuestion), sendSignal(SIGSTOP), sendSignal(SIGTERM), pause(100ms),
      sendSignal(SIGCONT)},
     {128 + SIGTERM, Terminal::AsFound, "", 26, kUnchanged}},
    {"KillAtTheCount",
     {tariffsAnd({{"FONT.DAT", kFontBytes}})},
     {waitForText(kCountQuestion), sendSignal(SIGKILL)},
     {128 + SIGKILL, Terminal::Unchecked, "*", 26, kUnchanged}},
    // The kill lands while the typed cycles run, at a moment no one chooses: any moment will do.
    {"KillWhileCyclesRun",
     {tariffsAnd({{"FONT.DAT", kFontBytes}, {"Font.Dat", kOtherFontBytes}})},
     {waitForText(kCountQuestion), keys(kTwoCycles), keys(kTwoCycles), sendSignal(SIGKILL)},
     {128 + SIGKILL, Terminal::Unchecked, "*", 26, kUnchanged}},
    {"TwoProgramsInOneDirectory",
     {tariffsAnd({{"FONT.DAT", kFontBytes}, {"Font.Dat", kOtherFontBytes}}),
      {},
      {},
      "",
      "",
      80,
      27,
      2},
     {waitForText(kCountQuestion), keys(kTwoCycles), keys(kTwoCycles), waitForText(kCountQuestion),
      keys("\x1b")},
     {0, Terminal::AsFound, "", 26, kUnchanged}},
};

INSTANTIATE_TEST_SUITE_P(FontLoader, Hostile, ::testing::ValuesIn(kFontRows), rowName);

const Step kAtTheDirectoryQuestion[] = {waitForText(kDirectoryQuestion), keys("x")};

Start limited(Files files, std::string prelude, bool unsanitized = false) {
  Start start{std::move(files)};
  start.prelude = std::move(prelude);
  start.unsanitized = unsanitized;
  return start;
}

// A report that names the batch file's path in TMPDIR needs a pane wider than the picture.
Start wide(Start start) {
  start.columns = 120;
  return start;
}

// Thirty thousand empty files with names of 200 characters, and more.
Files manyNamesAnd(Files more) {
  for (int i = 0; i < 30000; ++i) {
    more.emplace(std::to_string(i) + std::string(200, 'n'), "");
  }
  return more;
}

Start answering(std::vector<std::string> arguments, std::string redirections) {
  Start start{tariffsAnd({})};
  start.arguments = std::move(arguments);
  start.redirections = std::move(redirections);
  return start;
}

// Limits, odd directories and output that goes nowhere: each failure is the program's own, told
// in one line (in English: the pane's locale names no language), never a kill or an abort, and
// nothing is left behind.
const Row kLimitRows[] = {
    // The batch file cannot grow past 0 bytes: the write fails, the private directory goes.
    {"FileSizeLimitAtTheDirectoryQuestion",
     wide(limited({{"FONT.DAT", kFontBytes}}, "ulimit -f 0")),
     {kAtTheDirectoryQuestion[0], kAtTheDirectoryQuestion[1], keys("somewhere\r")},
     {1, Terminal::AsFound, "tirmo: cannot write the batch file */TIRMOCFG.BAT (error 75)", 26,
      kUnchanged}},
    {"DeepBelowAnUnreadableDirectory",
     {tariffsAnd({{"FONT.DAT", kFontBytes}}),
      {},
      {},
      "",
      "",
      80,
      27,
      1,
      Where::DeepBelowUnreadable},
     {waitForText(kCountQuestion), keys(kTwoCycles), waitForText(kCountQuestion), keys("\x1b")},
     {0, Terminal::AsFound, "", 26, kUnchanged}},
    // The terminal's own output takes the last descriptor: the tariff file cannot be opened, and
    // the program asks where its files are; Esc there ends it as ever.
    {"FourDescriptors",
     limited(tariffsAnd({}), "ulimit -n 4", true),
     {waitForText(kDirectoryQuestion), keys("\x1b")},
     {0, Terminal::AsFound, "", 26, kUnchanged}},
    // The same, and then neither can the batch file be made; its directory is removed by name all
    // the same.
    {"FourDescriptorsAtTheDirectoryQuestion",
     wide(limited(tariffsAnd({}), "ulimit -n 4", true)),
     {kAtTheDirectoryQuestion[0], kAtTheDirectoryQuestion[1], keys("somewhere\r")},
     {1, Terminal::AsFound, "tirmo: cannot write the batch file */TIRMOCFG.BAT (error 75)", 26,
      kUnchanged}},
    // The tariff file is not spelt in capitals, and among many long names: finding it lists them
    // all,
    // more than the address space left holds, before the first picture.
    {"SmallAddressSpaceAndALargeDirectory",
     limited(tariffsAnd(manyNamesAnd({})), "ulimit -v 8000", true),
     {},
     {1, Terminal::AsFound, "tirmo: out of memory", 1, kUnchanged}},
    {"HelpIntoAFullDevice",
     answering({"--help"}, ">/dev/full"),
     {},
     {2, Terminal::AsFound, "tirmo: cannot write to standard output", 1, kUnchanged}},
    {"VersionIntoAFullDevice",
     answering({"--version"}, ">/dev/full"),
     {},
     {2, Terminal::AsFound, "tirmo: cannot write to standard output", 1, kUnchanged}},
    {"CheckIntoAFullDevice",
     answering({"--check"}, ">/dev/full"),
     {},
     {2, Terminal::AsFound, "tirmo: cannot write to standard output", 1, kUnchanged}},
};

INSTANTIATE_TEST_SUITE_P(Limits, Hostile, ::testing::ValuesIn(kLimitRows), rowName);

Start misusedBeside(CatalogueBeside catalogue) {
  Start start{tariffsAnd({})};
  start.arguments = {"--bogus"};
  start.environment = {"LOCPATH=" TIRMO_LOCPATH, "LC_ALL=fi_FI.UTF-8"};
  start.catalogue = catalogue;
  return start;
}

// A catalogue beside the program that another user could have planted there, or one whose open
// would wait for ever: the messages are the English texts, at once, and the program ends as
// the misuse it is asked for.
const Row kCatalogueRows[] = {
    {"CataloguePlantedInAWorldWritableTree",
     misusedBeside(CatalogueBeside::InAWorldWritableTree),
     {},
     {2, Terminal::AsFound, "tirmo: unrecognized option '--bogus'; try 'tirmo --help'", 1,
      kUnchanged}},
    {"CatalogueAFifo",
     misusedBeside(CatalogueBeside::AFifo),
     {},
     {2, Terminal::AsFound, "tirmo: unrecognized option '--bogus'; try 'tirmo --help'", 1,
      kUnchanged}},
};

INSTANTIATE_TEST_SUITE_P(Catalogues, Hostile, ::testing::ValuesIn(kCatalogueRows), rowName);

// Bytes typed as the terminal sends them, whatever their encoding.
Step bytes(std::string typed) {
  return [typed](Running& running) {
    for (const auto& pane : running.panes)
      pane->typeBytes(typed);
  };
}

// Every signal whose default action ends a program and that can be caught, those that dump core
// included, ends it with its own status and the terminal as found. SIGXFSZ is not one of them:
// the program ignores it, and a file too large is a failure of its own.
std::vector<Row> signalRows() {
  struct Ending {
    const char* name;
    int signal;
  };
  const Ending endings[] = {
      {"Hup", SIGHUP},
      {"Int", SIGINT},
      {"Quit", SIGQUIT},
      {"Ill", SIGILL},
      {"Trap", SIGTRAP},
      {"Abrt", SIGABRT},
      {"Bus", SIGBUS},
      {"Fpe", SIGFPE},
      {"Usr1", SIGUSR1},
      {"Segv", SIGSEGV},
      {"Usr2", SIGUSR2},
      {"Pipe", SIGPIPE},
      {"Alrm", SIGALRM},
      {"Term", SIGTERM},
      {"Stkflt", SIGSTKFLT},
      {"Xcpu", SIGXCPU},
      {"Vtalrm", SIGVTALRM},
      {"Prof", SIGPROF},
      {"Poll", SIGPOLL},
      {"Pwr", SIGPWR},
      {"Sys", SIGSYS},
      {"Rtmin", SIGRTMIN},
      {"RtminPlus5", SIGRTMIN + 5},
      {"Rtmax", SIGRTMAX},
  };
  static std::vector<std::string> names;
  names.reserve(std::size(endings));
  std::vector<Row> rows;
  for (const Ending& ending : endings) {
    names.push_back(std::string("Signal") + ending.name);
    rows.push_back({names.back().c_str(),
                    {.files = tariffsAnd({})},
                    {waitForText(kCountQuestion), sendSignal(ending.signal)},
                    {128 + ending.signal, Terminal::AsFound, "", 26, kUnchanged}});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Signals, Hostile, ::testing::ValuesIn(signalRows()), rowName);

// As the window's own command (xterm -e, ssh -t, tmux's exec) the program's process group is
// orphaned and the kernel discards a stop from outside: the program takes the terminal back at
// once and paints the picture anew over what another program wrote meanwhile, and Esc then ends
// it as ever (with the terminal left given back, it would be echoed and never read).
Step repaintedOver(std::string written) {
  return [written](Running& running) {
    for (const auto& pane : running.panes) {
      pane->writeOver(written);
      pane->signal(SIGTSTP);
      const PaneScreen screen = pane->waitFor([](const PaneScreen& shown) {
        return shown.text.at(5).find(kCountQuestion) != std::string::npos &&
               shown.text.at(4).find("roskaa") == std::string::npos;
      });
      if (screen.text.at(4).find("roskaa") != std::string::npos)
        throw std::runtime_error("the picture is not painted anew:\n" + paneText(screen));
    }
  };
}

// The terminal takes no output (flow control, a stalled link) while the program has a frame to
// write: the frame of the keys typed, or, with none and a prelude that waits a second, its first
// frame; the signal still ends it at once, without waiting for the terminal.
Step signalWhileStalled(int signal, std::string keys = "+",
                        std::chrono::milliseconds untilWaiting = 300ms) {
  return [=](Running& running) {
    TmuxPane& pane = *running.panes.at(0);
    pane.holdOutput(true);
    if (!keys.empty()) pane.typeKeys(keys);
    pause(untilWaiting)(running);  // the program is then waiting to write the frame
    pane.signal(signal);
    const std::optional<int> status = pane.waitForExit(2s);
    pane.holdOutput(false);
    if (!status) throw std::runtime_error("not ended while the terminal took no output");
  };
}

// The size notice as the pane shows it once resized: its rows from the top, the rest blank.
Step noticeAt(int columns, int rows, std::vector<std::string> lines) {
  return [=](Running& running) {
    for (const auto& pane : running.panes) {
      pane->resize(columns, rows);
      auto shows = [&](const PaneScreen& screen) {
        std::vector<std::string> expected = lines;
        expected.resize(static_cast<std::size_t>(rows));
        return screen.columns == columns && screen.rows == rows && screen.text == expected;
      };
      const PaneScreen screen = pane->waitFor(shows);
      if (!shows(screen))
        throw std::runtime_error("the notice is not as expected:\n" + paneText(screen));
    }
  };
}

const Row kTerminalRows[] = {
    {"TstpAsTheWindowsOwnCommand",
     {.files = tariffsAnd({})},
     {waitForText(kCountQuestion), repaintedOver("\x1b[2J\x1b[5;5Hroskaa"), keys("\x1b")},
     {0, Terminal::AsFound, "", 26, kUnchanged}},
    {"TermWhileOutputStalled",
     {.files = tariffsAnd({})},
     {waitForText(kCountQuestion), signalWhileStalled(SIGTERM)},
     {128 + SIGTERM, Terminal::SettingsAsFound, "", 26, kUnchanged}},
    {"TermWhileTheFirstFrameWaits",
     {.files = tariffsAnd({}), .prelude = "sleep 1"},
     {signalWhileStalled(SIGTERM, "", 1500ms)},
     {128 + SIGTERM, Terminal::SettingsAsFound, "", 26, kUnchanged}},
    {"HupWhileOutputStalled",
     {.files = tariffsAnd({})},
     {waitForText(kCountQuestion), signalWhileStalled(SIGHUP)},
     {128 + SIGHUP, Terminal::SettingsAsFound, "", 26, kUnchanged}},
    {"IntWhileOutputStalled",
     {.files = tariffsAnd({})},
     {waitForText(kCountQuestion), signalWhileStalled(SIGINT)},
     {128 + SIGINT, Terminal::SettingsAsFound, "", 26, kUnchanged}},
    // A byte that begins a UTF-8 character and never gets the rest (a Latin-1 terminal's ä) is
    // a key of its own once the wait for the rest is over, without a next key.
    {"LoneE4InAUtf8Locale",
     {.environment = {"LC_ALL=C.UTF-8"}},
     {kAtTheDirectoryQuestion[0], kAtTheDirectoryQuestion[1], bytes("\xe4"), waitForText("C:\\ä"),
      sendSignal(SIGTERM)},
     {128 + SIGTERM, Terminal::AsFound, "", 26, kUnchanged}},
    // In ISO 8859-15 ä is one byte; the screens go out without UTF-8, the letters as that set's
    // bytes, which tmux (UTF-8 alone) leaves out of what it reads: "Päivä" reads "Piv".
    {"PaivaTypedInIso8859_15",
     {.environment = {"LC_ALL=fi_FI.ISO-8859-15"}},
     {waitForText("Tarvittavia tiedostoja ei"), keys("x"), bytes("P\xe4iv\xe4"),
      waitForText("C:\\Piv"), sendSignal(SIGTERM)},
     {128 + SIGTERM, Terminal::AsFound, "", 26, kUnchanged}},
    // A directory its user's shell named in ISO 8859-15, the tariff file in it: typed in that
    // terminal at the directory question, it is found, and the first question follows.
    {"Iso8859_15DirectoryFoundWhenTyped",
     {.files = tariffsAnd({}),
      .environment = {"LOCPATH=" TIRMO_LOCPATH, "LC_ALL=fi_FI.ISO-8859-15"},
      .prelude = "d=$(printf 'P\\344iv\\344') && mkdir \"$d\" && mv tirmo.cfg \"$d\""},
     {waitForText("Tarvittavia tiedostoja ei"), keys("x"), typedFromTheRoot("P\xe4iv\xe4\r"),
      waitForText(kCountQuestion), keys("\x1b")},
     {0, Terminal::AsFound, "", 26, Files{{"P\xe4iv\xe4", "(a directory)"}}}},
    // The longest notice that fits, broken between words and never inside a size; on one cell
    // nothing fits. Ended there, the notice is wiped.
    {"SizeNoticeAt59x24",
     {.files = tariffsAnd({})},
     {waitForText(kCountQuestion),
      noticeAt(59, 24, {"Pääte on liian pieni: tarvitaan 80 x 25 merkkiä, nyt", "59 x 24"}),
      sendSignal(SIGTERM)},
     {128 + SIGTERM, Terminal::AsFound, "", 1, kUnchanged}},
    {"SizeNoticeAt20x5",
     {.files = tariffsAnd({})},
     {waitForText(kCountQuestion),
      noticeAt(20, 5, {"Pääte on liian", "pieni: tarvitaan", "80 x 25 merkkiä, nyt", "20 x 5"}),
      sendSignal(SIGTERM)},
     {128 + SIGTERM, Terminal::AsFound, "", 1, kUnchanged}},
    {"SizeNoticeAt1x1",
     {.files = tariffsAnd({})},
     {waitForText(kCountQuestion), noticeAt(1, 1, {""}), sendSignal(SIGTERM)},
     {128 + SIGTERM, Terminal::AsFound, "", 1, kUnchanged}},
    // A background job whose shell has gone may read the terminal's settings but not change them
    // (EIO): nothing is written to the terminal but the program's line, and its settings stay.
    {"ABackgroundJobWhoseShellHasGone",
     {.files = tariffsAnd({}), .orphanedJob = true},
     {},
     {1, Terminal::AsFound, "tirmo: the terminal refused the call tcsetattr (system error 5)", 1,
      kUnchanged}},
};

INSTANTIATE_TEST_SUITE_P(Terminal, Hostile, ::testing::ValuesIn(kTerminalRows), rowName);

}  // namespace
}  // namespace tirmo::testing

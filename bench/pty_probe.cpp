// Runs full-screen programs side by side in pseudo-terminals of 80 x 25 and measures what a user
// waits for and what the terminal is sent:
//
//   pty_probe [--cpu N] REPETITIONS DIRECTORY NAME: PROGRAM... -- NAME: PROGRAM... ...
//
// Each program is a name followed by a colon, then its command line, led by any NAME=value words
// for its environment. The first is the one measured; two others must be there: "floor:", the
// least any program can do (bench/floor.c, which is given the first program's own first frame to
// write), and "baseline:", a program that writes one byte and waits, whose start is taken off
// every other start so that what is left is the program's own work. With --cpu every program runs
// on that processor alone, as taskset would pin it.
//
// For each program but the baseline: the bytes of the first frame; after a first "+" at the count
// prompt the bytes of "+", "." and "*" (and for the first program the least its "+" could be: a
// cursor move to the changed cells, the characters, a colour only where it changes, as the
// emulator (libvterm) sees them); the start to the first frame net of the baseline's started in
// the same round, median over REPETITIONS rounds, the programs in a turning order; the peak
// resident set from the start to Esc; and the time from a key to its last byte on the screen,
// median and 90th percentile over 200 keys, three times, all programs running and taking a key
// each in turn. Each figure is set beside the floor's and the others', with the goal the first
// program has for it.
//
// A frame is a burst of output: it has ended when nothing more came for a quiet time. The times
// are those of its last byte, so the quiet wait itself is not counted.
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrameQuiet = std::chrono::milliseconds(30);
constexpr auto kKeyQuiet = std::chrono::milliseconds(10);
constexpr auto kPatience = std::chrono::seconds(10);
constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kLatencyKeys = 200;
constexpr int kLatencyRounds = 3;
constexpr int kMemoryRounds = 3;

[[noreturn]] void die(const std::string& message) {
  std::fprintf(stderr, "pty_probe: %s\n", message.c_str());
  std::exit(1);
}

struct Program {
  std::string name;
  std::vector<std::string> environment;  // NAME=value
  std::vector<std::string> arguments;
};

struct Child {
  pid_t pid = -1;
  int terminal = -1;  // the pseudo-terminal's controlling side
};

int pinnedProcessor = -1;  // --cpu, or none

Child start(const char* directory, const Program& program) {
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  Child child;
  child.pid = ::forkpty(&child.terminal, nullptr, nullptr, &size);
  if (child.pid < 0) die(std::string("forkpty: ") + std::strerror(errno));
  if (child.pid == 0) {
    if (pinnedProcessor >= 0) {
      cpu_set_t processors;
      CPU_ZERO(&processors);
      CPU_SET(static_cast<std::size_t>(pinnedProcessor), &processors);
      if (::sched_setaffinity(0, sizeof processors, &processors) != 0) _exit(125);
    }
    if (::chdir(directory) != 0) _exit(126);
    ::unsetenv("COLORTERM");
    ::setenv("LC_ALL", "C.UTF-8", 1);
    for (const auto& variable : program.environment)
      ::putenv(const_cast<char*>(variable.c_str()));
    std::vector<char*> argv;
    for (const auto& argument : program.arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

struct Burst {
  std::string bytes;
  Clock::time_point last;  // when its last byte came
};

// Reads until the output pauses for `quiet` after at least one byte. A program that writes
// nothing within the patience gives an empty burst.
Burst readBurst(const Child& child, Clock::duration quiet) {
  Burst burst;
  const auto giveUp = Clock::now() + kPatience;
  for (;;) {
    const auto wait = burst.bytes.empty() ? giveUp - Clock::now() : quiet;
    pollfd source{child.terminal, POLLIN, 0};
    const int ready = ::poll(
        &source, 1,
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return burst;
    char buffer[65536];
    const ssize_t count = ::read(child.terminal, buffer, sizeof buffer);
    if (count <= 0) return burst;
    burst.bytes.append(buffer, static_cast<std::size_t>(count));
    burst.last = Clock::now();
  }
}

void send(const Child& child, std::string_view keys) {
  if (::write(child.terminal, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    die("cannot type");
  }
}

void stop(const Child& child) {
  ::kill(child.pid, SIGKILL);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  ::close(child.terminal);
}

// Esc, and the peak resident set of the program that it ends, in KiB.
double leaveWithEsc(const Child& child) {
  send(child, "\x1b");
  const auto giveUp = Clock::now() + kPatience;
  for (;;) {
    int status = 0;
    rusage usage{};
    const pid_t ended = ::wait4(child.pid, &status, WNOHANG, &usage);
    if (ended == child.pid) {
      ::close(child.terminal);
      return static_cast<double>(usage.ru_maxrss);
    }
    if (Clock::now() > giveUp) die("a program did not end on Esc");
    readBurst(child, std::chrono::milliseconds(1));  // whatever it writes as it goes
  }
}

// The terminal the bytes go to, to tell which cells a burst changes and what the least bytes for
// those cells would be.
class Emulator {
 public:
  Emulator() : vterm_(vterm_new(kRows, kColumns), vterm_free) {
    vterm_set_utf8(vterm_.get(), 1);
    vterm_screen_reset(vterm_obtain_screen(vterm_.get()), 1);
  }

  void feed(std::string_view bytes) { vterm_input_write(vterm_.get(), bytes.data(), bytes.size()); }

  struct Cell {
    VTermScreenCell cell{};
    bool operator==(const Cell& other) const {
      return std::equal(std::begin(cell.chars), std::end(cell.chars),
                        std::begin(other.cell.chars)) &&
             vterm_color_is_equal(&cell.fg, &other.cell.fg) &&
             vterm_color_is_equal(&cell.bg, &other.cell.bg);
    }
  };

  std::vector<Cell> cells() const {
    std::vector<Cell> all(kRows * kColumns);
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        vterm_screen_get_cell(vterm_obtain_screen(vterm_.get()), {row, column},
                              &all[static_cast<std::size_t>(row * kColumns + column)].cell);
      }
    }
    return all;
  }

  // The pen in force: the colours the next character would get.
  std::pair<VTermColor, VTermColor> pen() const {
    VTermValue foreground{}, background{};
    VTermState* state = vterm_obtain_state(vterm_.get());
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &foreground);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &background);
    return {foreground.color, background.color};
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vterm_;
};

std::size_t colourLength(const VTermColor& colour) {
  if (VTERM_COLOR_IS_RGB(&colour)) {
    return 5 + std::to_string(colour.rgb.red).size() + 1 + std::to_string(colour.rgb.green).size() +
           1 + std::to_string(colour.rgb.blue).size();
  }
  const int index = colour.indexed.idx;
  if (index < 16) return 2;
  return 5 + std::to_string(index).size();
}

std::size_t utf8Length(std::uint32_t codePoint) {
  return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// The least bytes that change `before` into `after`, from the pen in force: for each run of
// changed cells a cursor move to its start (CUP), each character, and an SGR of the colours that
// differ from the pen wherever a cell needs other colours than the pen has.
std::size_t leastBytes(const std::vector<Emulator::Cell>& before,
                       const std::vector<Emulator::Cell>& after,
                       std::pair<VTermColor, VTermColor> pen) {
  std::size_t bytes = 0;
  for (int row = 0; row < kRows; ++row) {
    bool inRun = false;
    for (int column = 0; column < kColumns; ++column) {
      const auto index = static_cast<std::size_t>(row * kColumns + column);
      if (before[index] == after[index]) {
        inRun = false;
        continue;
      }
      if (!inRun) {
        bytes += 3 + std::to_string(row + 1).size() +
                 (column == 0 ? 0 : 1 + std::to_string(column + 1).size());
      }
      inRun = true;
      const VTermScreenCell& cell = after[index].cell;
      const bool foreground = !vterm_color_is_equal(&cell.fg, &pen.first);
      const bool background = !vterm_color_is_equal(&cell.bg, &pen.second);
      if (foreground || background) {
        bytes += 2 + (foreground ? colourLength(cell.fg) : 0) + (foreground && background ? 1 : 0) +
                 (background ? colourLength(cell.bg) : 0) + 1;
        pen = {cell.fg, cell.bg};
      }
      bytes += utf8Length(cell.chars[0] == 0 ? ' ' : cell.chars[0]);
    }
  }
  return bytes;
}

double milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

struct Figures {
  std::string frame;         // the first frame's bytes
  double stepBytes[3] = {};  // "+", ".", "*"
  double leastPlusBytes = 0;
  std::vector<double> startups;  // each net of the baseline's
  std::vector<double> residents;
  std::vector<double> latencies;
};

constexpr std::string_view kStepKeys[] = {"+", ".", "*"};

Burst firstFrame(const Child& child) {
  const Burst frame = readBurst(child, kFrameQuiet);
  if (frame.bytes.empty()) die("a program showed no frame to wait on");
  return frame;
}

void measureBytes(const char* directory, const Program& program, Figures& figures) {
  const Child child = start(directory, program);
  Emulator emulator;
  figures.frame = firstFrame(child).bytes;
  emulator.feed(figures.frame);
  send(child, "+");
  emulator.feed(readBurst(child, kFrameQuiet).bytes);
  for (std::size_t i = 0; i < std::size(kStepKeys); ++i) {
    const auto before = emulator.cells();
    const auto pen = emulator.pen();
    send(child, kStepKeys[i]);
    const Burst step = readBurst(child, kFrameQuiet);
    emulator.feed(step.bytes);
    figures.stepBytes[i] = static_cast<double>(step.bytes.size());
    if (i == 0)
      figures.leastPlusBytes = static_cast<double>(leastBytes(before, emulator.cells(), pen));
  }
  stop(child);
}

double startup(const char* directory, const Program& program) {
  const auto started = Clock::now();
  const Child child = start(directory, program);
  const Burst frame = firstFrame(child);
  stop(child);
  return milliseconds(frame.last - started);
}

// What the measured program is to reach, by its name: the start within so many milliseconds of
// the floor's, a key's median and 90th percentile and the peak resident set within so many times
// the floor's. The Debian package's build shares the C++ runtime, whose loading is not the
// program's own.
struct Goal {
  double startMilliseconds;
  std::optional<double> keyMedian, keyNinetieth, resident;
};
const std::map<std::string, Goal> kGoals = {
    {"tirmo", {0.20, 1.05, 1.20, 1.6}},
    {"debian", {0.85, {}, {}, {}}},
};

std::string ratio(double value, double other) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", value / other);
  return text;
}

std::string verdict(bool met) {
  return met ? "yes" : "NO";
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--cpu") {
    pinnedProcessor = std::atoi(argv[2]);
    first = 3;
  }
  if (argc - first < 3)
    die("usage: pty_probe [--cpu N] REPETITIONS DIRECTORY NAME: PROGRAM... -- ...");
  const int repetitions = std::atoi(argv[first]);
  const char* directory = argv[first + 1];
  std::vector<Program> programs;
  bool named = false;
  for (int i = first + 2; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--") {
      named = false;
    } else if (!named) {
      if (word.size() < 2 || word.back() != ':') die("each program begins with NAME:");
      programs.push_back({word.substr(0, word.size() - 1), {}, {}});
      named = true;
    } else if (programs.back().arguments.empty() && word.find('=') != std::string::npos) {
      programs.back().environment.push_back(word);
    } else {
      programs.back().arguments.push_back(word);
    }
  }
  const auto find = [&](const char* name) -> std::size_t {
    for (std::size_t i = 0; i < programs.size(); ++i)
      if (programs[i].name == name) return i;
    die(std::string("no program named ") + name);
  };
  const std::size_t floor = find("floor");
  const std::size_t baseline = find("baseline");
  if (programs.size() < 3 || programs[0].arguments.empty()) die("no program to measure");
  std::vector<std::size_t> measured;  // all but the baseline
  for (std::size_t i = 0; i < programs.size(); ++i)
    if (i != baseline) measured.push_back(i);

  std::vector<Figures> figures(programs.size());
  measureBytes(directory, programs[0], figures[0]);
  programs[floor].environment.push_back("FLOOR_FRAME=" + figures[0].frame);
  for (const std::size_t i : measured)
    if (i != 0) measureBytes(directory, programs[i], figures[i]);

  // Each start net of the baseline's start in the same round, so that a change of the machine's
  // load between rounds falls out; the order turns from round to round, so that no program is
  // always the one started right after another's end.
  std::vector<double> baselines;
  for (int round = 0; round < repetitions; ++round) {
    std::vector<double> starts(programs.size());
    for (std::size_t k = 0; k < programs.size(); ++k) {
      const std::size_t which = (static_cast<std::size_t>(round) + k) % programs.size();
      starts[which] = startup(directory, programs[which]);
    }
    baselines.push_back(starts[baseline]);
    for (const std::size_t i : measured)
      figures[i].startups.push_back(starts[i] - starts[baseline]);
  }

  for (int round = 0; round < kMemoryRounds; ++round) {
    for (const std::size_t i : measured) {
      const Child child = start(directory, programs[i]);
      firstFrame(child);
      figures[i].residents.push_back(leaveWithEsc(child));
    }
  }

  // All running, one key to each in turn, so that all see the same machine.
  for (int round = 0; round < kLatencyRounds; ++round) {
    std::vector<Child> children;
    for (const std::size_t i : measured)
      children.push_back(start(directory, programs[i]));
    for (const Child& child : children)
      firstFrame(child);
    for (int key = 0; key < kLatencyKeys; ++key) {
      for (std::size_t k = 0; k < measured.size(); ++k) {
        const auto sent = Clock::now();
        send(children[k], "+");
        const Burst response = readBurst(children[k], kKeyQuiet);
        if (response.bytes.empty()) die("a key brought nothing to the screen");
        figures[measured[k]].latencies.push_back(milliseconds(response.last - sent) * 1000);
      }
    }
    for (const Child& child : children)
      stop(child);
  }

  const Figures& floorFigures = figures[floor];
  const auto others = [&](auto value) {
    std::string text;
    for (const std::size_t i : measured) {
      if (i == 0 || i == floor) continue;
      char cell[64];
      std::snprintf(cell, sizeof cell, "  %s %s", programs[i].name.c_str(), value(i).c_str());
      text += cell;
    }
    return text;
  };

  std::printf("  bytes sent       %10s %10s   %s\n", programs[0].name.c_str(), "floor", "others");
  std::printf(
      "  first frame      %10zu %10zu  %s\n", figures[0].frame.size(), floorFigures.frame.size(),
      others([&](std::size_t i) { return std::to_string(figures[i].frame.size()); }).c_str());
  for (std::size_t s = 0; s < std::size(kStepKeys); ++s) {
    std::printf("  \"%s\" (after \"+\") %10.0f %10s  %s\n", std::string(kStepKeys[s]).c_str(),
                figures[0].stepBytes[s], "",
                others([&](std::size_t i) {
                  char cell[16];
                  std::snprintf(cell, sizeof cell, "%.0f", figures[i].stepBytes[s]);
                  return std::string(cell);
                }).c_str());
  }
  std::printf("  the least for \"+\" %9.0f  (with a cursor move; %s's \"+\" is %s of it)\n",
              figures[0].leastPlusBytes, programs[0].name.c_str(),
              ratio(figures[0].stepBytes[0], figures[0].leastPlusBytes).c_str());
  std::printf("\n");

  // One row a program: the figure, its floor, its ratio to the floor (for the start, what it
  // takes beyond the floor's), the first program's ratio to each of the others, and the goal.
  const auto figureRows = [&](const std::string& title, std::vector<double> Figures::*series,
                              double q, std::optional<double> Goal::*target, const char* format) {
    const bool start = series == &Figures::startups;
    std::printf("  %s\n", title.c_str());
    const double floorValue = quantile(floorFigures.*series, q);
    for (const std::size_t i : measured) {
      if (i == floor) continue;
      const double value = quantile(figures[i].*series, q);
      char shown[32], floorShown[32], beyond[32];
      std::snprintf(shown, sizeof shown, format, value);
      std::snprintf(floorShown, sizeof floorShown, format, floorValue);
      std::snprintf(beyond, sizeof beyond, "%+.3f ms", value - floorValue);
      std::string goalText;
      const auto own = kGoals.find(programs[i].name);
      if (own != kGoals.end()) {
        char text[96] = "";
        if (start) {
          std::snprintf(text, sizeof text, "goal: within +%.2f ms of the floor: %s",
                        own->second.startMilliseconds,
                        verdict(value - floorValue <= own->second.startMilliseconds).c_str());
        } else if ((own->second.*target).has_value()) {
          const double wanted = *(own->second.*target);
          std::snprintf(text, sizeof text, "goal: within %.2fx the floor: %s", wanted,
                        verdict(value <= wanted * floorValue).c_str());
        }
        goalText = text;
      }
      std::printf("    %-8s %8s  floor %7s  %9s  %s   %s\n", programs[i].name.c_str(), shown,
                  floorShown, start ? beyond : ratio(value, floorValue).c_str(),
                  i == 0 ? others([&](std::size_t k) {
                             return ratio(value, quantile(figures[k].*series, q));
                           }).c_str()
                         : "",
                  goalText.c_str());
    }
  };
  char title[128];
  std::snprintf(title, sizeof title,
                "start to first frame, net of the baseline's %.3f ms (median of %d, ms)",
                quantile(baselines, 0.5), repetitions);
  figureRows(title, &Figures::startups, 0.5, nullptr, "%.3f");
  std::snprintf(title, sizeof title, "key to its last byte on the screen, median of %d x %d (µs)",
                kLatencyKeys, kLatencyRounds);
  figureRows(title, &Figures::latencies, 0.5, &Goal::keyMedian, "%.1f");
  std::snprintf(title, sizeof title, "key to its last byte on the screen, 90th percentile (µs)");
  figureRows(title, &Figures::latencies, 0.9, &Goal::keyNinetieth, "%.1f");
  std::snprintf(title, sizeof title, "peak resident set, start to Esc, median of %d (KiB)",
                kMemoryRounds);
  figureRows(title, &Figures::residents, 0.5, &Goal::resident, "%.0f");
  return 0;
}

// Runs full-screen programs side by side in pseudo-terminals of 80 x 25 and measures what a user
// waits for and what the terminal is sent:
//
//   pty_probe REPETITIONS DIRECTORY TIRMO... -- CURSES... -- BASELINE...
//
// Each program is its command line, led by any NAME=value words for its environment. For tirmo
// and the curses program: the bytes of the first frame; after a first "+" at the count prompt
// the bytes of "+", "." and "*"; the start to the first frame, less the baseline's (a program that
// writes one byte and waits) started in the same round, median over the rounds; and the
// time from a key to its last byte on the screen, median and 90th percentile over 200 keys, the
// two programs in turn. For tirmo's "+" also the least it could be: a cursor move to the changed
// cells, the characters, a colour only where it changes, as the emulator (libvterm) sees them.
//
// A frame is a burst of output: it has ended when nothing more came for a quiet time. The times
// are those of its last byte, so the quiet wait itself is not counted.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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

[[noreturn]] void die(const std::string& message) {
  std::fprintf(stderr, "pty_probe: %s\n", message.c_str());
  std::exit(1);
}

struct Program {
  std::vector<std::string> environment;  // NAME=value
  std::vector<std::string> arguments;
};

struct Child {
  pid_t pid = -1;
  int terminal = -1;  // the pseudo-terminal's controlling side
};

Child start(const char* directory, const Program& program) {
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  Child child;
  child.pid = ::forkpty(&child.terminal, nullptr, nullptr, &size);
  if (child.pid < 0) die(std::string("forkpty: ") + std::strerror(errno));
  if (child.pid == 0) {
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
  double frameBytes = 0;
  double stepBytes[3] = {};  // "+", ".", "*"
  double leastPlusBytes = 0;
  std::vector<double> startups;  // each net of the baseline's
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
  const Burst frame = firstFrame(child);
  figures.frameBytes = static_cast<double>(frame.bytes.size());
  emulator.feed(frame.bytes);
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

void printRow(const char* what, double tirmo, double curses, const char* unit) {
  std::printf("  %-34s %9.2f %9.2f %7.2fx  %s\n", what, tirmo, curses, tirmo / curses, unit);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) die("usage: pty_probe REPETITIONS DIRECTORY TIRMO... -- CURSES... -- BASELINE...");
  const int repetitions = std::atoi(argv[1]);
  const char* directory = argv[2];
  std::vector<Program> programs(1);
  for (int i = 3; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--") {
      programs.emplace_back();
    } else if (programs.back().arguments.empty() && word.find('=') != std::string::npos) {
      programs.back().environment.push_back(word);
    } else {
      programs.back().arguments.push_back(word);
    }
  }
  if (programs.size() != 3) die("three programs are needed: tirmo, curses, baseline");

  Figures tirmo, curses;
  measureBytes(directory, programs[0], tirmo);
  measureBytes(directory, programs[1], curses);

  // Each start net of the baseline's start in the same round, so that a change of the machine's
  // load between rounds falls out; the order turns from round to round, so that no program is
  // always the one started right after another's end.
  std::vector<double> baseline;
  for (int i = 0; i < repetitions; ++i) {
    double starts[3];
    for (int k = 0; k < 3; ++k) {
      const int which = (i + k) % 3;
      starts[which] = startup(directory, programs[static_cast<std::size_t>(which)]);
    }
    baseline.push_back(starts[2]);
    tirmo.startups.push_back(starts[0] - starts[2]);
    curses.startups.push_back(starts[1] - starts[2]);
  }

  // Both running, one key to each in turn, so that both see the same machine.
  const Child tirmoChild = start(directory, programs[0]);
  const Child cursesChild = start(directory, programs[1]);
  firstFrame(tirmoChild);
  firstFrame(cursesChild);
  for (int i = 0; i < kLatencyKeys; ++i) {
    for (auto [child, figures] :
         {std::pair{&tirmoChild, &tirmo}, std::pair{&cursesChild, &curses}}) {
      const auto sent = Clock::now();
      send(*child, "+");
      const Burst response = readBurst(*child, kKeyQuiet);
      if (response.bytes.empty()) die("a key brought nothing to the screen");
      figures->latencies.push_back(milliseconds(response.last - sent));
    }
  }
  stop(tirmoChild);
  stop(cursesChild);

  const double base = quantile(baseline, 0.5);
  std::printf("  %-34s %9s %9s %8s\n", "", "tirmo", "curses", "ratio");
  printRow("first frame", tirmo.frameBytes, curses.frameBytes, "bytes");
  for (std::size_t i = 0; i < std::size(kStepKeys); ++i) {
    const std::string what = "\"" + std::string(kStepKeys[i]) + "\" after the first key";
    printRow(what.c_str(), tirmo.stepBytes[i], curses.stepBytes[i], "bytes");
  }
  std::printf("  %-34s %9.0f %9s %7.2fx  bytes (tirmo against the least)\n",
              "least bytes for those cells of \"+\"", tirmo.leastPlusBytes, "",
              tirmo.stepBytes[0] / tirmo.leastPlusBytes);
  printRow("start to first frame, net", quantile(tirmo.startups, 0.5),
           quantile(curses.startups, 0.5), "ms (median)");
  std::printf("  %-34s %9.2f %9s %8s  ms (median, the do-nothing program)\n", "  baseline", base,
              "", "");
  printRow("key to screen, median", quantile(tirmo.latencies, 0.5), quantile(curses.latencies, 0.5),
           "ms");
  printRow("key to screen, 90th percentile", quantile(tirmo.latencies, 0.9),
           quantile(curses.latencies, 0.9), "ms");
  return 0;
}

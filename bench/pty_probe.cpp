// Runs a full-screen program in a pseudo-terminal of 80 x 25 and measures what a user would wait
// for and what the terminal is sent:
//
//   pty_probe startup REPETITIONS DIRECTORY PROGRAM...
//     start to the first frame, Esc to exit and start to exit, medians over the repetitions;
//   pty_probe step KEYS DIRECTORY PROGRAM...
//     after the first frame, the bytes the program writes for the keys, against the cells of the
//     screen they change (kept by a small screen of the probe's own, not by the program's code).
//
// A frame is a burst of output: it has ended when nothing more came for kQuiet. The times are
// those of its last byte, so the quiet wait itself is not counted.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kQuiet = std::chrono::milliseconds(100);
constexpr auto kPatience = std::chrono::seconds(10);
constexpr int kRows = 25;
constexpr int kColumns = 80;

[[noreturn]] void die(const std::string& message) {
  std::fprintf(stderr, "pty_probe: %s\n", message.c_str());
  std::exit(1);
}

struct Child {
  pid_t pid = -1;
  int terminal = -1;  // the pseudo-terminal's controlling side
};

Child start(const char* directory, char** program) {
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  Child child;
  child.pid = ::forkpty(&child.terminal, nullptr, nullptr, &size);
  if (child.pid < 0) die(std::string("forkpty: ") + std::strerror(errno));
  if (child.pid == 0) {
    if (::chdir(directory) != 0) _exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("COLORTERM", "truecolor", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::execvp(program[0], program);
    _exit(127);
  }
  return child;
}

struct Burst {
  std::string bytes;
  Clock::time_point last;  // when its last byte came
  bool ended = false;      // the program closed the terminal (it exited)
};

// Reads until the output pauses for kQuiet after at least one byte, or the program is gone. A
// program that writes nothing within the patience gives an empty burst.
Burst readBurst(const Child& child, Clock::duration patience = kPatience) {
  Burst burst;
  const auto giveUp = Clock::now() + patience;
  for (;;) {
    const auto wait = burst.bytes.empty() ? giveUp - Clock::now() : kQuiet;
    pollfd source{child.terminal, POLLIN, 0};
    const int ready = ::poll(
        &source, 1,
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return burst;
    char buffer[65536];
    const ssize_t count = ::read(child.terminal, buffer, sizeof buffer);
    if (count <= 0) {
      burst.last = Clock::now();
      burst.ended = true;
      return burst;
    }
    burst.bytes.append(buffer, static_cast<std::size_t>(count));
    burst.last = Clock::now();
  }
}

void send(const Child& child, std::string_view keys) {
  if (::write(child.terminal, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    die("cannot type");
  }
}

// Drains the output until the program has closed the terminal; returns when that was.
Clock::time_point waitForExit(const Child& child) {
  for (;;) {
    const Burst burst = readBurst(child);
    if (burst.bytes.empty() && !burst.ended) die("the program did not end");
    if (burst.ended) {
      int status = 0;
      ::waitpid(child.pid, &status, 0);
      ::close(child.terminal);
      return burst.last;
    }
  }
}

// Just enough of a terminal to tell which cells a burst changes: cursor addressing, SGR kept as
// the rendition of each cell written, erase in display, and UTF-8 characters; autowrap is off.
class Screen {
 public:
  struct Cell {
    std::string character = " ";
    std::string rendition;
    bool operator==(const Cell&) const = default;
  };

  // Returns the number of characters written.
  int feed(std::string_view bytes) {
    int written = 0;
    while (!bytes.empty()) {
      const unsigned char byte = static_cast<unsigned char>(bytes.front());
      if (byte == 0x1b) {
        bytes = escape(bytes);
      } else if (byte < 0x20) {
        if (byte == '\r') column_ = 0;
        if (byte == '\n' && row_ < kRows - 1) ++row_;
        bytes.remove_prefix(1);
      } else {
        std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        length = std::min(length, bytes.size());
        cells_[static_cast<std::size_t>(row_ * kColumns + column_)] = {
            std::string(bytes.substr(0, length)), rendition_};
        column_ = std::min(column_ + 1, kColumns - 1);
        bytes.remove_prefix(length);
        ++written;
      }
    }
    return written;
  }

  int differences(const Screen& other) const {
    int count = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i)
      count += cells_[i] == other.cells_[i] ? 0 : 1;
    return count;
  }

 private:
  std::string_view escape(std::string_view bytes) {
    if (bytes.size() >= 3 && (bytes[1] == '(' || bytes[1] == ')')) return bytes.substr(3);
    if (bytes.size() < 2 || bytes[1] != '[')
      return bytes.substr(std::min<std::size_t>(2, bytes.size()));
    std::size_t end = 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e))
      ++end;
    if (end == bytes.size()) return {};
    const std::string parameters(bytes.substr(2, end - 2));
    switch (bytes[end]) {
      case 'H':
      case 'f': {
        int row = 1, column = 1;
        std::sscanf(parameters.c_str(), "%d;%d", &row, &column);
        row_ = std::clamp(row, 1, kRows) - 1;
        column_ = std::clamp(column, 1, kColumns) - 1;
        break;
      }
      case 'J':
        if (parameters == "2") cells_.fill({" ", rendition_});
        break;
      case 'm':
        if (parameters.empty() || parameters.starts_with("0")) {
          rendition_ = parameters;
        } else {
          rendition_ += ";" + parameters;
        }
        break;
      default:
        break;
    }
    return bytes.substr(end + 1);
  }

  std::array<Cell, kRows * kColumns> cells_{};
  int row_ = 0;
  int column_ = 0;
  std::string rendition_;
};

double milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void startup(int repetitions, const char* directory, char** program) {
  std::vector<double> toFrame, escToExit, frameBytes;
  for (int i = 0; i < repetitions; ++i) {
    const auto started = Clock::now();
    const Child child = start(directory, program);
    const Burst frame = readBurst(child);
    if (frame.ended || frame.bytes.empty()) die("the program showed no frame to wait on");
    const auto escape = Clock::now();
    send(child, "\x1b");
    const auto exited = waitForExit(child);
    toFrame.push_back(milliseconds(frame.last - started));
    escToExit.push_back(milliseconds(exited - escape));
    frameBytes.push_back(static_cast<double>(frame.bytes.size()));
  }
  const char* slash = std::strrchr(program[0], '/');
  std::printf(
      "%-14s start to first frame %7.2f ms, Esc to exit %7.2f ms, first frame %5.0f bytes "
      "(medians of %d)\n",
      slash != nullptr ? slash + 1 : program[0], median(toFrame), median(escToExit),
      median(frameBytes), repetitions);
}

void step(std::string_view keys, const char* directory, char** program) {
  const Child child = start(directory, program);
  Screen screen;
  const Burst frame = readBurst(child);
  if (frame.ended || frame.bytes.empty()) die("the program showed no frame to wait on");
  screen.feed(frame.bytes);
  const Screen before = screen;
  send(child, keys);
  const Burst response = readBurst(child, std::chrono::seconds(1));
  const int written = screen.feed(response.bytes);
  const int changed = screen.differences(before);
  ::kill(child.pid, SIGTERM);
  waitForExit(child);
  std::printf("keys \"%.*s\": %zu bytes written, %d characters, %d cells changed",
              static_cast<int>(keys.size()), keys.data(), response.bytes.size(), written, changed);
  if (changed > 0)
    std::printf(", %.1f bytes per changed cell",
                static_cast<double>(response.bytes.size()) / changed);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view usage =
      "usage: pty_probe startup REPETITIONS DIRECTORY PROGRAM...\n"
      "       pty_probe step KEYS DIRECTORY PROGRAM...\n";
  if (argc < 5) die(std::string(usage));
  const std::string_view mode = argv[1];
  if (mode == "startup") {
    startup(std::atoi(argv[2]), argv[3], argv + 4);
  } else if (mode == "step") {
    step(argv[2], argv[3], argv + 4);
  } else {
    die(std::string(usage));
  }
  return 0;
}

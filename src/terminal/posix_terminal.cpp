#include "terminal/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace tirmo::terminal {
namespace {

using namespace std::string_view_literals;

constexpr auto kEscapeWait = std::chrono::milliseconds(30);
constexpr int kNeededColumns = display::kColumns;
constexpr int kNeededRows = display::kRows;

constexpr auto kTakeOver = "\x1b[?7l\x1b[?25l\x1b[0m\x1b[H\x1b[2J"sv;
constexpr auto kClear = "\x1b[0m\x1b[H\x1b[2J"sv;
constexpr auto kHideCursor = "\x1b[?25l"sv;
constexpr auto kBeep = "\a"sv;
// Giving the terminal back. The picture stays: the cursor goes to the line below its last row, on
// a taller terminal the row under it, on one of exactly 25 rows a new line that scrolls it up by
// one. A cleared display keeps its cursor at the top left; the size notice is wiped first.
constexpr auto kEndBelowPicture = "\x1b[0m\x1b[25;1H\r\n\x1b[?7h\x1b[?25h"sv;
constexpr auto kEndCleared = "\x1b[0m\x1b[?7h\x1b[?25h"sv;
constexpr auto kEndAfterNotice = "\x1b[0m\x1b[H\x1b[2J\x1b[?7h\x1b[?25h"sv;

// The signals that end the program; each restores the terminal and then takes its default action,
// so that the exit status is the signal's.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

enum Shows : int { kCleared, kPicture, kNotice };

// Shared with the signal handlers, and so only what they may touch: plain values and file
// descriptors.
struct Shared {
  termios saved{};
  termios raw{};
  volatile std::sig_atomic_t active = 0;  // the terminal is ours and not yet given back
  volatile std::sig_atomic_t shows = kCleared;
  int wakeRead = -1;  // the resize handler's self-pipe
  int wakeWrite = -1;
  struct sigaction previous[std::size(kEndingSignals)]{};
  struct sigaction previousResize {};
  struct sigaction previousSuspend {};
  struct sigaction previousContinue {};
  std::terminate_handler previousTerminate = nullptr;
};
Shared shared;

// Async-signal-safe: every byte out, through interrupted and partial writes. A terminal that is
// gone takes nothing more and is left alone.
void writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      ::poll(&out, 1, -1);
    } else if (written == 0 || errno != EINTR) {
      return;
    }
  }
}

// Async-signal-safe; the first call gives the terminal back, later ones do nothing.
void restoreTerminal() {
  if (shared.active == 0) return;
  shared.active = 0;
  const int shows = shared.shows;
  writeAll(shows == kPicture ? kEndBelowPicture : shows == kNotice ? kEndAfterNotice : kEndCleared);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &shared.saved);
}

void onEndingSignal(int signal) {
  restoreTerminal();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

// The same way out from the program's own thread, where the raise ends the program at once.
[[noreturn]] void endBySignal(int signal) {
  onEndingSignal(signal);
  ::_exit(128 + signal);
}

void onResize(int) {
  const int savedErrno = errno;
  const char wake = 0;
  [[maybe_unused]] const ssize_t ignored = ::write(shared.wakeWrite, &wake, 1);
  errno = savedErrno;
}

// Stopped from outside (kill -TSTP; Ctrl+Z is a key here): the terminal is given back as for an
// ending while the program waits, and taken over again when it is continued.
void onSuspend(int) {
  const int savedErrno = errno;
  if (shared.active != 0) {
    writeAll(shared.shows == kPicture ? kEndBelowPicture : kEndCleared);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &shared.saved);
  }
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop, &ours);
  sigset_t suspend;
  ::sigemptyset(&suspend);
  ::sigaddset(&suspend, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
  errno = savedErrno;
}

// Continued, after a stop of any kind: whoever had the terminal meanwhile may have changed its
// settings and its screen, so raw input comes back and the picture is painted anew.
void onContinue(int) {
  const int savedErrno = errno;
  if (shared.active != 0) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &shared.raw);
    writeAll(kTakeOver);
    const char wake = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(shared.wakeWrite, &wake, 1);
  }
  errno = savedErrno;
}

[[noreturn]] void restoreThenTerminate() {
  restoreTerminal();
  if (shared.previousTerminate != nullptr) shared.previousTerminate();
  std::abort();
}

// Keeps the ending signals waiting while the terminal is half written or being set up, so that
// their handler never cuts into an escape sequence.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    ::sigemptyset(&held);
    for (int signal : kEndingSignals)
      ::sigaddset(&held, signal);
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// Single keys as typed, none echoed and none taken by the line discipline (Ctrl+C is the key 3,
// Ctrl+S and Ctrl+Q are keys too), eight-bit clean for UTF-8. Output processing stays as found.
termios rawMode(termios mode) {
  mode.c_iflag &= ~tcflag_t{IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON};
  mode.c_lflag &= ~tcflag_t{ECHO | ECHONL | ICANON | ISIG | IEXTEN};
  mode.c_cflag &= ~tcflag_t{CSIZE | PARENB};
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

void install(int signal, void (*handler)(int), struct sigaction* previous) {
  ::sigaction(signal, nullptr, previous);
  // A signal ignored when the program started (nohup) stays ignored.
  if (previous->sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  ::sigemptyset(&action.sa_mask);
  for (int ending : kEndingSignals)
    ::sigaddset(&action.sa_mask, ending);
  action.sa_flags = signal == SIGWINCH || signal == SIGCONT ? SA_RESTART : 0;
  ::sigaction(signal, &action, nullptr);
}

std::string sizeNotice(int columns, int rows, const TerminalTraits& traits) {
  return forTerminal("Pääte on liian pieni: tarvitaan " + std::to_string(kNeededColumns) + " x " +
                         std::to_string(kNeededRows) + " merkkiä, nyt " + std::to_string(columns) +
                         " x " + std::to_string(rows),
                     traits);
}

}  // namespace

bool standardStreamsAreTerminal() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

std::string forTerminal(std::string_view utf8, const TerminalTraits& traits) {
  if (traits.utf8) return std::string(utf8);
  static constexpr std::pair<std::string_view, char> kLetters[] = {
      {"ä", 'a'}, {"ö", 'o'}, {"å", 'a'}, {"Ä", 'A'}, {"Ö", 'O'}, {"Å", 'A'}};
  std::string text;
  while (!utf8.empty()) {
    std::size_t taken = 1;
    char replacement = utf8.front();
    for (const auto& [letter, base] : kLetters) {
      if (utf8.starts_with(letter)) {
        taken = letter.size();
        replacement = base;
      }
    }
    text.push_back(replacement);
    utf8.remove_prefix(taken);
  }
  return text;
}

PosixTerminal::PosixTerminal(TerminalTraits traits) : renderer_(traits), traits_(traits) {
  EndingSignalsHeld held;
  if (::tcgetattr(STDIN_FILENO, &shared.saved) != 0) {
    throw std::runtime_error("standard input is not a terminal");
  }
  int wake[2];
  if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  shared.wakeRead = wake[0];
  shared.wakeWrite = wake[1];
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    install(kEndingSignals[i], onEndingSignal, &shared.previous[i]);
  }
  install(SIGWINCH, onResize, &shared.previousResize);
  install(SIGTSTP, onSuspend, &shared.previousSuspend);
  install(SIGCONT, onContinue, &shared.previousContinue);
  shared.previousTerminate = std::set_terminate(restoreThenTerminate);

  shared.shows = kCleared;
  shared.active = 1;
  shared.raw = rawMode(shared.saved);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &shared.raw);
  writeAll(kTakeOver);
  measureSize();
}

void PosixTerminal::restore() {
  if (shared.wakeRead < 0) return;
  {
    EndingSignalsHeld held;
    restoreTerminal();
  }
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (shared.previous[i].sa_handler != SIG_IGN) {
      ::sigaction(kEndingSignals[i], &shared.previous[i], nullptr);
    }
  }
  ::sigaction(SIGWINCH, &shared.previousResize, nullptr);
  for (auto [signal, previous] : {std::pair{SIGTSTP, &shared.previousSuspend},
                                  std::pair{SIGCONT, &shared.previousContinue}}) {
    if (previous->sa_handler != SIG_IGN) ::sigaction(signal, previous, nullptr);
  }
  std::set_terminate(shared.previousTerminate);
  ::close(shared.wakeRead);
  ::close(shared.wakeWrite);
  shared.wakeRead = shared.wakeWrite = -1;
}

void PosixTerminal::present(const display::ScreenImage& image) {
  image_ = image;
  hasImage_ = true;
  takeResize();
  show();
}

display::Key PosixTerminal::readKey() {
  using Clock = std::chrono::steady_clock;
  for (;;) {
    if (const auto key = decoder_.next()) return *key;
    int timeout = -1;
    if (decoder_.holdsLoneEscape()) {
      const auto left = escapeDeadline_ - Clock::now();
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(
          0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
    pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0}, {shared.wakeRead, POLLIN, 0}};
    const int ready = ::poll(sources, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      // The terminal cannot even be waited on: it is gone, as below.
      endBySignal(SIGHUP);
    }
    if (ready == 0) {
      decoder_.escapeTimedOut();
      continue;
    }
    if (sources[1].revents != 0 && takeResize()) show();
    if (sources[0].revents == 0) continue;
    char bytes[256];
    const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
      escapeDeadline_ = Clock::now() + kEscapeWait;
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal has hung up: there will be no more keys, as after SIGHUP.
      endBySignal(SIGHUP);
    }
  }
}

void PosixTerminal::beep() {
  EndingSignalsHeld held;
  writeAll(kBeep);
}

void PosixTerminal::resetDisplay() {
  EndingSignalsHeld held;
  writeAll(kClear);
  renderer_.invalidate();
  shared.shows = kCleared;
}

// True when a SIGWINCH came since the last look; the size is then read anew.
bool PosixTerminal::takeResize() {
  bool woken = false;
  char drained[64];
  while (::read(shared.wakeRead, drained, sizeof drained) > 0)
    woken = true;
  if (!woken) return false;
  measureSize();
  repaint_ = true;
  return true;
}

// A terminal that does not tell its size is taken to be as large as the picture.
void PosixTerminal::measureSize() {
  winsize size{};
  const bool known =
      ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  columns_ = known ? size.ws_col : kNeededColumns;
  rows_ = known ? size.ws_row : kNeededRows;
}

// Brings the screen up to date: the picture, repainted whole after a resize, or the notice while
// the terminal is too small for it. The model is never touched; the picture waits in image_.
void PosixTerminal::show() {
  const bool fits = columns_ >= kNeededColumns && rows_ >= kNeededRows;
  int shows = shared.shows;
  std::string bytes;
  if (!fits) {
    if (repaint_ || shows != kNotice) {
      bytes.append(kClear).append(kHideCursor).append(sizeNotice(columns_, rows_, traits_));
      shows = kNotice;
    }
  } else {
    if (repaint_ || shows == kNotice) {
      bytes.append(kClear);
      renderer_.invalidate();
      shows = kCleared;
    }
    if (hasImage_) {
      bytes += renderer_.frame(image_);
      shows = kPicture;
    }
  }
  repaint_ = false;
  EndingSignalsHeld held;
  writeAll(bytes);
  shared.shows = shows;
}

}  // namespace tirmo::terminal

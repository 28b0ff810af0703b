#include "terminal/posix_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <stdexcept>

namespace tirmo::terminal {
namespace {

void onEndingSignal(int signal);
void onResize(int signal);
void onSuspend(int signal);
void onContinue(int signal);

// Every signal the terminal is handled for while it is the program's. The ending ones give the
// terminal back and then take their default action, so that the exit status is the signal's.
struct Handled {
  int signal;
  void (*handler)(int);
};
constexpr Handled kHandled[] = {
    {SIGHUP, onEndingSignal},   // the terminal is gone
    {SIGINT, onEndingSignal},   // from outside: Ctrl+C itself is a key
    {SIGQUIT, onEndingSignal},  // from outside, as SIGINT
    {SIGTERM, onEndingSignal},
    {SIGWINCH, onResize},   // the size changed: the picture anew, or the size notice
    {SIGTSTP, onSuspend},   // stopped from outside: Ctrl+Z itself is a key
    {SIGCONT, onContinue},  // continued after a stop of any kind
};

// Shared with the signal handlers, and so only what they may touch: plain values and file
// descriptors.
struct Shared {
  termios saved{};
  termios raw{};
  volatile std::sig_atomic_t active = 0;  // the terminal is ours and not yet given back
  volatile std::sig_atomic_t shows = kCleared;
  int wakeRead = -1;  // the self-pipe that resizes and continuations wake the key reader with
  int wakeWrite = -1;
  struct sigaction previous[std::size(kHandled)]{};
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

void wake() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = ::write(shared.wakeWrite, &byte, 1);
}

// The two halves of owning the terminal, async-signal-safe, for the start and a continuation,
// and for every ending and a stop from outside.
void takeOver() {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &shared.raw);
  writeAll(kTakeOver);
}

void giveBack() {
  writeAll(givingBack(static_cast<Shows>(shared.shows)));
  ::tcsetattr(STDIN_FILENO, TCSANOW, &shared.saved);
}

// Async-signal-safe; the first call gives the terminal back, later ones do nothing.
void restoreTerminal() {
  if (shared.active == 0) return;
  shared.active = 0;
  giveBack();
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
  wake();
  errno = savedErrno;
}

// Stopped from outside (kill -TSTP; Ctrl+Z is a key here): the terminal is given back as for an
// ending while the program waits, and taken over again when it is continued.
void onSuspend(int) {
  const int savedErrno = errno;
  if (shared.active != 0) giveBack();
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
// settings and its screen, so raw input comes back and the key reader is woken to paint anew.
void onContinue(int) {
  const int savedErrno = errno;
  if (shared.active != 0) {
    takeOver();
    wake();
  }
  errno = savedErrno;
}

[[noreturn]] void restoreThenTerminate() {
  restoreTerminal();
  if (shared.previousTerminate != nullptr) shared.previousTerminate();
  std::abort();
}

sigset_t handledSignals() {
  sigset_t signals;
  ::sigemptyset(&signals);
  for (const Handled& handled : kHandled)
    ::sigaddset(&signals, handled.signal);
  return signals;
}

// Keeps the handled signals waiting while the terminal is half written or being set up, so that
// their handlers never cut into an escape sequence.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t held = handledSignals();
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// Single keys as typed, none echoed and none taken by the line discipline (Ctrl+C is the key 3,
// Ctrl+S and Ctrl+Q are keys too), eight-bit clean for UTF-8. Output processing stays as found,
// except that a carriage return goes out as itself wherever the line discipline thinks the cursor
// is: the renderer moves the cursor with it.
termios rawMode(termios mode) {
  mode.c_oflag &= ~tcflag_t{OCRNL | ONOCR};
  mode.c_iflag &= ~tcflag_t{IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON};
  mode.c_lflag &= ~tcflag_t{ECHO | ECHONL | ICANON | ISIG | IEXTEN};
  mode.c_cflag &= ~tcflag_t{CSIZE | PARENB};
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

// A signal ignored when the program started (nohup) stays ignored. No handler runs inside another,
// so that none cuts into what another writes.
void installHandlers() {
  for (std::size_t i = 0; i < std::size(kHandled); ++i) {
    ::sigaction(kHandled[i].signal, nullptr, &shared.previous[i]);
    if (shared.previous[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = kHandled[i].handler;
    action.sa_mask = handledSignals();
    action.sa_flags = SA_RESTART;
    ::sigaction(kHandled[i].signal, &action, nullptr);
  }
}

}  // namespace

bool standardStreamsAreTerminal() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

PosixTty::PosixTty() {
  SignalsHeld held;
  if (::tcgetattr(STDIN_FILENO, &shared.saved) != 0) {
    throw std::runtime_error("standard input is not a terminal");
  }
  int pipe[2];
  if (::pipe2(pipe, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  shared.wakeRead = pipe[0];
  shared.wakeWrite = pipe[1];
  installHandlers();
  shared.previousTerminate = std::set_terminate(restoreThenTerminate);

  shared.shows = kCleared;
  shared.active = 1;
  shared.raw = rawMode(shared.saved);
  takeOver();
}

void PosixTty::giveBack() {
  if (shared.wakeRead < 0) return;
  SignalsHeld held;
  restoreTerminal();
  for (std::size_t i = 0; i < std::size(kHandled); ++i)
    ::sigaction(kHandled[i].signal, &shared.previous[i], nullptr);
  std::set_terminate(shared.previousTerminate);
  ::close(shared.wakeRead);
  ::close(shared.wakeWrite);
  shared.wakeRead = shared.wakeWrite = -1;
}

void PosixTty::write(std::string_view bytes, Shows shows) {
  SignalsHeld held;
  writeAll(bytes);
  shared.shows = shows;
}

void PosixTty::write(std::string_view bytes) {
  SignalsHeld held;
  writeAll(bytes);
}

int PosixTty::wakeDescriptor() const {
  return shared.wakeRead;
}

bool PosixTty::takeWake() {
  bool woken = false;
  char drained[64];
  while (::read(shared.wakeRead, drained, sizeof drained) > 0)
    woken = true;
  return woken;
}

TerminalSize PosixTty::measureSize() {
  winsize size{};
  const bool known =
      ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  return {known ? size.ws_col : display::kColumns, known ? size.ws_row : display::kRows};
}

void PosixTty::hungUp() {
  endBySignal(SIGHUP);
}

}  // namespace tirmo::terminal

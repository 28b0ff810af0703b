#include "terminal/posix_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>

#include "common/abrupt_end.h"
#include "common/failure.h"
#include "messages/messages.h"

namespace tirmo::terminal {
namespace {

// Every signal whose default action ends the program and that can be caught: each gives the
// terminal back, then ends the program by its default action, so that the exit status (and any
// core dump) is the signal's. The real-time signals are added when the handlers are installed.
// SIGXFSZ is not among them: the program ignores it, so that a file too large is a failed write
// of its own. The ones raised by the faulting instruction itself are never held, since the kernel
// ends a program that faults with them blocked without running any handler.
struct Ending {
  int signal;
  bool held;
};
constexpr Ending kEndings[] = {
    {SIGHUP, true},  // the terminal is gone
    {SIGINT, true},  // from outside: Ctrl+C itself is a key
    {SIGQUIT, true},   {SIGILL, false},   {SIGTRAP, false}, {SIGABRT, true},
    {SIGBUS, false},   {SIGFPE, false},   {SIGUSR1, true},  {SIGSEGV, false},
    {SIGUSR2, true},   {SIGPIPE, true},   {SIGALRM, true},  {SIGTERM, true},
    {SIGXCPU, true},   {SIGVTALRM, true}, {SIGPROF, true},  {SIGSYS, false},
#ifdef SIGSTKFLT
    {SIGSTKFLT, true},
#endif
#ifdef SIGPOLL
    {SIGPOLL, true},
#else
    {SIGIO, true},
#endif
#ifdef SIGPWR
    {SIGPWR, true},
#endif
#ifdef SIGEMT
    {SIGEMT, false},
#endif
#ifdef SIGLOST
    {SIGLOST, true},
#endif
};

// How long the terminal is given for the bytes that give it back from a signal handler: the
// settings are back at once, and a terminal that takes no output cannot hold up the ending.
constexpr int kGiveBackMilliseconds = 50;

void onEndingSignal(int signal);
void onResize(int signal);
void onSuspend(int signal);
void onContinue(int signal);

// Shared with the signal handlers, and so only what they may touch: plain values, lock-free
// atomics and file descriptors.
struct Shared {
  termios saved{};
  termios raw{};
  volatile std::sig_atomic_t active = 0;  // the terminal is ours and not yet given back
  volatile std::sig_atomic_t shows = kCleared;
  // Counts the stops and continuations: a write they came in the middle of is not whole.
  volatile std::sig_atomic_t interruptions = 0;
  // The error of a takeover after a continuation that the terminal refused, for the program's
  // own thread to end the program with; 0 for none.
  volatile std::sig_atomic_t refusedTakeOver = 0;
  bool owned = false;  // a PosixTty exists and has not yet given the terminal back
  // A resize or a continuation came: the key reader is to look at the size and paint anew. The
  // signals come in only while it waits (ppoll), which they end, so a flag is all it needs: no
  // pipe to make at start and to read for every frame.
  volatile std::sig_atomic_t woken = 0;
  // The signals as they were let through before the terminal was ours: in force while the program
  // waits, and again once the terminal is given back.
  sigset_t unheld{};
  // The held signals' handlers are in (installHeldHandlers).
  bool heldHandlersIn = false;
  // kTakeOver not yet written: it goes out with the first bytes, the first frame and it in one
  // write.
  bool takeOverPending = false;
  // The terminal's output, opened anew so that it can be written without waiting (O_NONBLOCK)
  // without changing standard output for every other program that shares it. Where it cannot be
  // opened, standard output itself, non-blocking while the terminal is ours (outFlags: as found).
  int out = STDOUT_FILENO;
  int outFlags = -1;
  // The bytes being written and how many of them are out, for a handler that must end a character
  // the write cut in two.
  std::atomic<const char*> writing{nullptr};
  std::atomic<std::size_t> writingSize{0};
  std::atomic<std::size_t> written{0};
  struct sigaction previous[NSIG] {};
  bool installed[NSIG]{};
  std::terminate_handler previousTerminate = nullptr;
};
Shared shared;
static_assert(std::atomic<const char*>::is_always_lock_free &&
                  std::atomic<std::size_t>::is_always_lock_free,
              "the handlers' atomics must be lock-free");

long long millisecondsNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Async-signal-safe: as many of the bytes as the terminal takes before the deadline; a terminal
// that is gone takes nothing more and is left alone.
void writeBounded(std::string_view bytes, long long deadline) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(shared.out, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return;
    const long long left = deadline - millisecondsNow();
    if (left <= 0) return;
    pollfd output{shared.out, POLLOUT, 0};
    ::poll(&output, 1, static_cast<int>(left));
  }
}

// The rest of a UTF-8 character the write in progress cut in two, so that the bytes after it are
// not read as part of it. An escape sequence cut in two needs nothing: the Esc that begins the
// bytes after it ends it.
void endCutCharacter(long long deadline) {
  const char* const bytes = shared.writing.load();
  if (bytes == nullptr) return;
  const std::size_t size = shared.writingSize.load();
  const std::size_t from = shared.written.load();
  std::size_t to = from;
  while (to < size && to - from < 3 && (static_cast<unsigned char>(bytes[to]) & 0xC0) == 0x80)
    ++to;
  writeBounded(std::string_view(bytes + from, to - from), deadline);
  shared.written.store(to);
}

void wake() {
  shared.woken = 1;
}

void setOutputWaits(bool waits) {
  if (shared.outFlags >= 0) {
    ::fcntl(shared.out, F_SETFL, waits ? shared.outFlags : shared.outFlags | O_NONBLOCK);
  }
}

// Async-signal-safe: the terminal's settings as given, or the error why not. tcsetattr succeeds
// when the terminal took any of them, so they are read back: the ones raw mode changes must all
// have been taken.
int setSettings(const termios& wanted) {
  while (::tcsetattr(STDIN_FILENO, TCSANOW, &wanted) != 0) {
    if (errno != EINTR) return errno;
  }
  termios now{};
  if (::tcgetattr(STDIN_FILENO, &now) != 0) return errno;
  constexpr tcflag_t kInput = IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON;
  constexpr tcflag_t kOutput = OCRNL | ONOCR;
  constexpr tcflag_t kLocal = ECHO | ECHONL | ICANON | ISIG | IEXTEN;
  constexpr tcflag_t kControl = CSIZE | PARENB;
  const bool taken = ((now.c_iflag ^ wanted.c_iflag) & kInput) == 0 &&
                     ((now.c_oflag ^ wanted.c_oflag) & kOutput) == 0 &&
                     ((now.c_lflag ^ wanted.c_lflag) & kLocal) == 0 &&
                     ((now.c_cflag ^ wanted.c_cflag) & kControl) == 0 &&
                     now.c_cc[VMIN] == wanted.c_cc[VMIN] && now.c_cc[VTIME] == wanted.c_cc[VTIME];
  return taken ? 0 : EINVAL;
}

// The program's one line for a call the terminal refused.
[[noreturn]] void failTerminalCall(const char* call, int error) {
  throw common::FatalFailure{messages::formatted(
      messages::translated("the terminal refused the call {1} (system error {2})"),
      {call, std::to_string(error)})};
}

// The two halves of owning the terminal, async-signal-safe, for a continuation, and for every
// ending and a stop from outside. The settings go first: they are never held up by the output.
// Raw mode refused after a continuation is left for the key reader to end the program with
// (takeWake); a refusal while giving back has no one left to tell.
void takeOverNow() {
  setOutputWaits(false);
  if (const int error = setSettings(shared.raw); error != 0) shared.refusedTakeOver = error;
  writeBounded(kTakeOver, millisecondsNow() + kGiveBackMilliseconds);
}

void giveBackNow() {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &shared.saved);
  const long long deadline = millisecondsNow() + kGiveBackMilliseconds;
  endCutCharacter(deadline);
  writeBounded(givingBack(static_cast<Shows>(shared.shows)), deadline);
  setOutputWaits(true);
}

// Async-signal-safe; the first call gives the terminal back, then runs what the program must
// undo where no destructor runs (common/abrupt_end.h); later ones do nothing.
void endAbruptly() {
  if (shared.active == 0) return;
  shared.active = 0;
  giveBackNow();
  common::runAbruptEndAction();
}

// The terminal given back, then the signal's own default action.
void endWithDefaultAction(int signal) {
  endAbruptly();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal, &fallback, nullptr);
  // Blocked while this handler runs: it ends the program as the handler returns, and a fault
  // raises it again when the faulting instruction runs anew.
  ::raise(signal);
}

void onEndingSignal(int signal) {
  // Ignored when the program started, and come in the moment its handler was in place.
  if (shared.previous[signal].sa_handler == SIG_IGN) return;
  endWithDefaultAction(signal);
}

// The same way out from the program's own thread, where the signal is held: let through, the
// raised signal ends the program at once.
[[noreturn]] void endBySignal(int signal) {
  endWithDefaultAction(signal);
  sigset_t raised;
  ::sigemptyset(&raised);
  ::sigaddset(&raised, signal);
  ::sigprocmask(SIG_UNBLOCK, &raised, nullptr);
  ::_exit(128 + signal);
}

void onResize(int) {
  const int savedErrno = errno;
  wake();
  errno = savedErrno;
}

// Stopped from outside (kill -TSTP; Ctrl+Z is a key here): the terminal is given back as for an
// ending while the program waits, and taken over again when it is continued. The kernel discards
// the stop for a process group that no shell waits on (a terminal window's own command, tmux's
// exec): nothing will continue the program then, so it takes the terminal over again at once.
void onSuspend(int) {
  const int savedErrno = errno;
  shared.interruptions = shared.interruptions + 1;
  if (shared.active != 0) giveBackNow();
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
  // Continued, SIGCONT waits (it is held while this handler runs) and its handler takes over.
  sigset_t waiting;
  ::sigpending(&waiting);
  if (shared.active != 0 && ::sigismember(&waiting, SIGCONT) != 1) {
    takeOverNow();
    wake();
  }
  errno = savedErrno;
}

// Continued, after a stop of any kind: whoever had the terminal meanwhile may have changed its
// settings and its screen, so raw input comes back and the key reader is woken to paint anew.
void onContinue(int) {
  const int savedErrno = errno;
  shared.interruptions = shared.interruptions + 1;
  if (shared.active != 0) {
    takeOverNow();
    wake();
  }
  errno = savedErrno;
}

[[noreturn]] void restoreThenTerminate() {
  endAbruptly();
  if (shared.previousTerminate != nullptr) shared.previousTerminate();
  std::abort();
}

// Every signal handled while the terminal is the program's, with its handler.
template <typename Visit>
void forEachHandled(Visit visit) {
  for (const Ending& ending : kEndings)
    visit(ending.signal, onEndingSignal, ending.held);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
    visit(signal, onEndingSignal, true);
  visit(SIGWINCH, onResize, true);   // the size changed: the picture anew, or the size notice
  visit(SIGTSTP, onSuspend, true);   // stopped from outside: Ctrl+Z itself is a key
  visit(SIGCONT, onContinue, true);  // continued after a stop of any kind
}

// The signals held while the terminal is the program's.
sigset_t heldSignals() {
  sigset_t held;
  ::sigemptyset(&held);
  forEachHandled([&](int signal, void (*)(int), bool isHeld) {
    if (isHeld) ::sigaddset(&held, signal);
  });
  return held;
}

// A signal ignored when the program started (nohup) stays ignored. No handler runs inside another,
// so that none cuts into what another writes. Each handler goes in with the call that returns the
// action it replaces, and only an ignored signal's is put back: one call a signal, not two, which
// is 55 calls fewer at start. Putting SIG_IGN back discards a held signal that came meanwhile;
// one that is never held finds its old action in onEndingSignal.
void installHandlers(bool held) {
  sigset_t all;
  ::sigemptyset(&all);
  forEachHandled([&](int signal, void (*)(int), bool) { ::sigaddset(&all, signal); });
  forEachHandled([&](int signal, void (*handler)(int), bool isHeld) {
    if (isHeld != held) return;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = all;
    action.sa_flags = SA_RESTART | SA_ONSTACK;
    ::sigaction(signal, &action, &shared.previous[signal]);
    shared.installed[signal] = shared.previous[signal].sa_handler != SIG_IGN;
    if (!shared.installed[signal]) ::sigaction(signal, &shared.previous[signal], nullptr);
  });
}

// The held signals' handlers, put in as the program first waits (for a key, or on a terminal that
// takes no more output) rather than before its first frame: they are 49 of the 56 calls that
// installing took before it (strace), and the signals they handle wait, held, until then.
void installHeldHandlers() {
  if (shared.heldHandlersIn) return;
  shared.heldHandlersIn = true;
  installHandlers(true);
}

// Every byte out, from the program's own thread, where the signals are held. While the terminal
// takes no more, the signals are let through (ppoll), and a stop or continuation then ends the
// write.
bool writeWaiting(std::string_view bytes) {
  const int interruptions = shared.interruptions;
  shared.writingSize.store(bytes.size());
  shared.written.store(0);
  shared.writing.store(bytes.data());
  bool whole = true;
  std::size_t at = 0;
  while (at < bytes.size() && whole) {
    const ssize_t count = ::write(shared.out, bytes.data() + at, bytes.size() - at);
    if (count > 0) {
      at += static_cast<std::size_t>(count);
      shared.written.store(at);
    } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The first frame may wait here too: the signals it lets through need their handlers.
      installHeldHandlers();
      pollfd output{shared.out, POLLOUT, 0};
      whole = ::ppoll(&output, 1, nullptr, &shared.unheld) >= 0 || errno == EINTR;
    } else {
      whole = count < 0 && errno == EINTR;
    }
    whole = whole && shared.interruptions == interruptions;
  }
  shared.writing.store(nullptr);
  return whole;
}

// Single keys as typed, none echoed and none taken by the line discipline (Ctrl+C is the key 3,
// Ctrl+S and Ctrl+Q are keys too), eight-bit clean. Output processing stays as found, except that
// a carriage return goes out as itself wherever the line discipline thinks the cursor is: the
// renderer moves the cursor with it.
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

// The terminal's output opened anew, or standard output made non-blocking.
void openOutput() {
#ifdef __linux__
  constexpr int kOutputFlags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  // The controlling terminal, where it is the one standard output is: the kernel names the
  // terminal behind /dev/tty by its device. Opening it is 6 µs as a program's first look at
  // the file system, where standard output's entry in /proc is 21 µs, the kernel making the
  // process's /proc entries first (median of 30 starts in a pseudo-terminal). With the two calls
  // that check it, make bench's start went from 0.248 to 0.190 ms beyond the floor.
  struct stat output {};
  if (::fstat(STDOUT_FILENO, &output) == 0) {
    const int controlling = ::open("/dev/tty", kOutputFlags);
    unsigned int device = 0;
    if (controlling >= 0 && ::ioctl(controlling, TIOCGDEV, &device) == 0 &&
        device == static_cast<unsigned int>(output.st_rdev)) {
      shared.out = controlling;
      shared.outFlags = -1;
      return;
    }
    if (controlling >= 0) ::close(controlling);
  }
  // Standard output's own entry in /proc opens the terminal anew in one call, with no name to
  // find first and check afterwards.
  const int reopened = ::open("/proc/self/fd/1", kOutputFlags);
  if (reopened >= 0) {
    shared.out = reopened;
    shared.outFlags = -1;
    return;
  }
#endif
  char name[256];
  struct stat opened {};
  struct stat standard {};
  if (::ttyname_r(STDOUT_FILENO, name, sizeof name) == 0) {
    const int out = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (out >= 0 && ::fstat(out, &opened) == 0 && ::fstat(STDOUT_FILENO, &standard) == 0 &&
        opened.st_rdev == standard.st_rdev) {
      shared.out = out;
      shared.outFlags = -1;
      return;
    }
    if (out >= 0) ::close(out);
  }
  shared.out = STDOUT_FILENO;
  shared.outFlags = ::fcntl(STDOUT_FILENO, F_GETFL);
  if (shared.outFlags < 0) throw std::system_error(errno, std::generic_category());
}

// The stack the ending handlers run on, so that a stack overflow still gives the terminal back;
// one set up before (by a sanitizer, say) is left as it is.
void provideSignalStack() {
  static char stack[64 * 1024];
  stack_t ours{};
  ours.ss_sp = stack;
  ours.ss_size = sizeof stack;
  // Set, and the one before put back where there was one: a call fewer than asking first.
  stack_t current{};
  if (::sigaltstack(&ours, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) {
    ::sigaltstack(&current, nullptr);
  }
}

// What owning the terminal set up besides its settings and bytes, undone: the handlers and the
// terminal's own output, and then the signals let through as before. A held signal that came
// meanwhile then has its action from before the program took the terminal.
void releaseOwnership() {
  forEachHandled([](int signal, void (*)(int), bool) {
    if (shared.installed[signal]) ::sigaction(signal, &shared.previous[signal], nullptr);
    shared.installed[signal] = false;
  });
  std::set_terminate(shared.previousTerminate);
  if (shared.outFlags < 0) ::close(shared.out);
  shared.out = STDOUT_FILENO;
  shared.outFlags = -1;
  shared.heldHandlersIn = false;
  shared.owned = false;
  ::sigprocmask(SIG_SETMASK, &shared.unheld, nullptr);
}

}  // namespace

PosixTty::PosixTty() {
  assert(!shared.owned && "one PosixTty at a time: the signal handlers share its state");
  if (::tcgetattr(STDIN_FILENO, &shared.saved) != 0) failTerminalCall("tcgetattr", errno);
  const sigset_t held = heldSignals();
  ::sigprocmask(SIG_BLOCK, &held, &shared.unheld);
  shared.owned = true;
  shared.woken = 0;
  shared.refusedTakeOver = 0;
  try {
    openOutput();
  } catch (...) {
    releaseOwnership();
    throw;
  }
  provideSignalStack();
  installHandlers(false);
  shared.previousTerminate = std::set_terminate(restoreThenTerminate);

  shared.active = 1;
  shared.raw = rawMode(shared.saved);
  setOutputWaits(false);
  // A terminal that does not take raw mode would echo the keys and keep them for its line editor:
  // it is given back as found, nothing written to it, and the program ends with its line.
  if (const int error = setSettings(shared.raw); error != 0) {
    shared.active = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &shared.saved);
    setOutputWaits(true);
    releaseOwnership();
    failTerminalCall("tcsetattr", error);
  }
  shared.takeOverPending = true;
}

std::optional<std::string> PosixTty::giveBack() {
  if (!shared.owned) return std::nullopt;
  int refused = 0;
  shared.takeOverPending = false;
  if (shared.active != 0) {
    shared.active = 0;
    refused = setSettings(shared.saved);
    writeWaiting(givingBack(static_cast<Shows>(shared.shows)));
    setOutputWaits(true);
  }
  releaseOwnership();
  if (refused == 0) return std::nullopt;
  return messages::formatted(
      messages::translated(
          "the terminal could not be given back as it was found ({1}: system error {2})"),
      {"tcsetattr", std::to_string(refused)});
}

bool PosixTty::write(std::string_view bytes, Shows shows) {
  shared.shows = shows;
  if (!shared.takeOverPending) return writeWaiting(bytes);
  shared.takeOverPending = false;
  std::string joined;
  joined.reserve(kTakeOver.size() + bytes.size());
  joined.append(kTakeOver).append(bytes);
  return writeWaiting(joined);
}

PosixTty::Waited PosixTty::waitForInput(int timeoutMilliseconds) {
  installHeldHandlers();
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const timespec timeout{timeoutMilliseconds / 1000, (timeoutMilliseconds % 1000) * 1000000L};
  const int ready =
      ::ppoll(&input, 1, timeoutMilliseconds < 0 ? nullptr : &timeout, &shared.unheld);
  if (ready > 0) return Waited::kInput;
  if (ready == 0) return Waited::kTimedOut;
  if (errno == EINTR) return Waited::kSignal;
  // The terminal cannot even be waited on: it is gone.
  hungUp();
}

bool PosixTty::takeWake() {
  if (const int error = shared.refusedTakeOver; error != 0) {
    giveBack();
    failTerminalCall("tcsetattr", error);
  }
  if (shared.woken == 0) return false;
  shared.woken = 0;
  return true;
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

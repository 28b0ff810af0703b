#include "terminal/posix_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "messages/messages.h"
#include "terminal/posix_locale.h"
#include "terminal/system_terminal.h"

namespace tirmo::terminal {
namespace {

constexpr std::string_view kBeep = "\a";

Presenter presenterFor(TerminalTraits traits) {
  const TerminalSize size = PosixTty::measureSize();
  return Presenter(traits, size.columns, size.rows);
}

}  // namespace

PosixTerminal::PosixTerminal(TerminalTraits traits)
    : traits_(traits), presenter_(presenterFor(traits)), decoder_(keyboardEncoding()) {}

PosixTerminal::~PosixTerminal() {
  restore();
}

void PosixTerminal::restore() noexcept {
  try {
    if (const auto refused = tty_.giveBack())
      writeText(stderr, messages::programLine(*refused), traits_);
  } catch (...) {
    // Too little memory even for the line: the terminal is back as far as it would go.
  }
}

void PosixTerminal::present(const display::ScreenImage& image) {
  takeResize();
  show([&] { return presenter_.present(image); });
}

display::Key PosixTerminal::readKey() {
  using Clock = std::chrono::steady_clock;
  for (;;) {
    if (presenter_.fits()) {
      if (const auto key = decoder_.next()) return *key;
    }
    int timeout = -1;
    if (decoder_.holdsUnfinishedKey()) {
      const auto left = keyDeadline_ - Clock::now();
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(
          0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
    pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0}, {tty_.wakeDescriptor(), POLLIN, 0}};
    const int ready = ::poll(sources, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      // The terminal cannot even be waited on: it is gone, as below.
      PosixTty::hungUp();
    }
    if (ready == 0) {
      decoder_.timedOut();
      continue;
    }
    if (sources[1].revents != 0 && takeResize()) show([&] { return presenter_.update(); });
    if (sources[0].revents == 0) continue;
    char bytes[256];
    const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
      // The clock only for a key still unfinished: reading it was 5% of the program's own time
      // for a key (perf, 3000 keys at the count prompt).
      if (decoder_.holdsUnfinishedKey()) keyDeadline_ = Clock::now() + kUnfinishedKeyWait;
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal has hung up: there will be no more keys, as after SIGHUP.
      PosixTty::hungUp();
    }
  }
}

void PosixTerminal::beep() {
  PosixTty::Hold().write(kBeep, presenter_.shows());
}

void PosixTerminal::resetDisplay() {
  show([&] { return presenter_.resetDisplay(); });
}

bool PosixTerminal::takeResize() {
  if (!tty_.takeWake()) return false;
  const TerminalSize size = PosixTty::measureSize();
  presenter_.resized(size.columns, size.rows);
  return true;
}

void PosixTerminal::show(const std::function<std::string()>& bytes) {
  PosixTty::Hold held;
  const std::string made = bytes();
  presenter_.written(held.write(made, presenter_.shows()));
}

}  // namespace tirmo::terminal

#include "terminal/posix_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

namespace tirmo::terminal {
namespace {

constexpr std::string_view kBeep = "\a";

Presenter presenterFor(TerminalTraits traits) {
  const TerminalSize size = PosixTty::measureSize();
  return Presenter(traits, size.columns, size.rows);
}

}  // namespace

PosixTerminal::PosixTerminal(TerminalTraits traits) : presenter_(presenterFor(traits)) {}

void PosixTerminal::present(const display::ScreenImage& image) {
  takeResize();
  show(presenter_.present(image));
}

display::Key PosixTerminal::readKey() {
  using Clock = std::chrono::steady_clock;
  for (;;) {
    if (presenter_.fits()) {
      if (const auto key = decoder_.next()) return *key;
    }
    int timeout = -1;
    if (decoder_.holdsLoneEscape()) {
      const auto left = escapeDeadline_ - Clock::now();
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
      decoder_.escapeTimedOut();
      continue;
    }
    if (sources[1].revents != 0 && takeResize()) show(presenter_.update());
    if (sources[0].revents == 0) continue;
    char bytes[256];
    const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
      escapeDeadline_ = Clock::now() + kLoneEscapeWait;
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal has hung up: there will be no more keys, as after SIGHUP.
      PosixTty::hungUp();
    }
  }
}

void PosixTerminal::beep() {
  tty_.write(kBeep);
}

void PosixTerminal::resetDisplay() {
  const std::string bytes = presenter_.resetDisplay();
  tty_.write(bytes, presenter_.shows());
}

bool PosixTerminal::takeResize() {
  if (!tty_.takeWake()) return false;
  const TerminalSize size = PosixTty::measureSize();
  presenter_.resized(size.columns, size.rows);
  return true;
}

void PosixTerminal::show(const std::string& bytes) {
  tty_.write(bytes, presenter_.shows());
}

}  // namespace tirmo::terminal

#include "terminal/posix_terminal.h"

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
    showHeld();
    if (const auto refused = tty_.giveBack())
      writeText(stderr, messages::programLine(*refused), traits_);
  } catch (...) {
    // Too little memory even for the line: the terminal is back as far as it would go.
  }
}

void PosixTerminal::present(const display::ScreenImage& image) {
  takeResize();
  holding_ = decoder_.holdsKey() && presenter_.fits();
  if (!holding_) {
    show(presenter_.present(image));
  } else if (held_) {
    *held_ = image;
  } else {
    held_ = std::make_unique<display::ScreenImage>(image);
  }
}

display::Key PosixTerminal::readKey() {
  using Clock = std::chrono::steady_clock;
  for (;;) {
    // A resize or a continuation that came while a write waited on the terminal is seen here.
    if (takeResize()) show(presenter_.update());
    if (presenter_.fits()) {
      if (const auto key = decoder_.next()) return *key;
    }
    showHeld();
    int timeout = -1;
    if (decoder_.holdsUnfinishedKey()) {
      const auto left = keyDeadline_ - Clock::now();
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(
          0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
    switch (tty_.waitForInput(timeout)) {
      case PosixTty::Waited::kSignal:
        continue;
      case PosixTty::Waited::kTimedOut:
        decoder_.timedOut();
        continue;
      case PosixTty::Waited::kInput:
        break;
    }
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
  tty_.write(kBeep, presenter_.shows());
}

void PosixTerminal::resetDisplay() {
  holding_ = false;
  show(presenter_.resetDisplay());
}

bool PosixTerminal::takeResize() {
  if (!tty_.takeWake()) return false;
  const TerminalSize size = PosixTty::measureSize();
  presenter_.resized(size.columns, size.rows);
  return true;
}

void PosixTerminal::show(const std::string& bytes) {
  presenter_.written(tty_.write(bytes, presenter_.shows()));
}

void PosixTerminal::showHeld() {
  if (!holding_) return;
  holding_ = false;
  show(presenter_.present(*held_));
}

}  // namespace tirmo::terminal

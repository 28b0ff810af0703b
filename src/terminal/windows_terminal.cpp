#include "terminal/windows_terminal.h"

#include <string>
#include <string_view>

namespace tirmo::terminal {
namespace {

constexpr std::string_view kBeep = "\a";
// A console reports a change of its buffer, but not every change of its window (a window made
// taller over a taller buffer sends nothing): while waiting for a key, the size is looked at this
// often as well.
constexpr DWORD kSizeLookInterval = 250;

}  // namespace

TerminalTraits consoleTraits(bool utf8) {
  return {utf8, ColourDepth::TrueColour, true};
}

WindowsTerminal::WindowsTerminal(TerminalTraits traits)
    : size_(WindowsConsole::measureSize()),
      presenter_(TerminalTraits{traits.utf8 && console_.takesUtf8(), traits.colours,
                                traits.backgroundErase},
                 size_.columns, size_.rows) {}

void WindowsTerminal::present(const display::ScreenImage& image) {
  takeResize();
  cursorVisible_ = image.cursorVisible;
  show(presenter_.present(image));
}

display::Key WindowsTerminal::readKey() {
  for (;;) {
    if (presenter_.fits()) {
      if (const auto key = keys_.next()) return *key;
    }
    const DWORD waited = ::WaitForSingleObject(console_.input(), kSizeLookInterval);
    if (waited == WAIT_OBJECT_0) {
      takeEvents();
    } else if (waited != WAIT_TIMEOUT) {
      // The console cannot even be waited on: it is gone, and with it every key to come.
      failConsoleCall("WaitForSingleObject");
    }
    if (takeResize()) show(presenter_.update());
  }
}

void WindowsTerminal::beep() {
  console_.write(kBeep);
}

void WindowsTerminal::resetDisplay() {
  show(presenter_.resetDisplay());
}

bool WindowsTerminal::takeResize() {
  const TerminalSize size = WindowsConsole::measureSize();
  if (size.columns == size_.columns && size.rows == size_.rows) return false;
  size_ = size;
  presenter_.resized(size.columns, size.rows);
  return true;
}

void WindowsTerminal::show(const std::string& bytes) {
  presenter_.written(console_.write(bytes, presenter_.shows()));
  const bool visible = presenter_.shows() == kPicture && cursorVisible_;
  if (visible != cursorShown_) console_.showCursor(visible);
  cursorShown_ = visible;
}

void WindowsTerminal::takeEvents() {
  INPUT_RECORD records[64];
  DWORD count = 0;
  // A console that cannot be read has no more keys to give: waited on again, it would be ready
  // again at once, for ever.
  if (::ReadConsoleInputW(console_.input(), records, 64, &count) == 0) {
    failConsoleCall("ReadConsoleInputW");
  }
  for (DWORD i = 0; i < count; ++i) {
    if (records[i].EventType == KEY_EVENT) keys_.take(keyEventOf(records[i].Event.KeyEvent));
    // A buffer size event needs nothing more: the size is read anew after every batch.
  }
}

}  // namespace tirmo::terminal

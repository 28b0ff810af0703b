#include "terminal/web_terminal.h"

#include <emscripten.h>

#include <cstddef>
#include <string_view>

namespace tirmo::terminal {
namespace {

// The page's side (web/tirmo-web.js) provides Module.tirmoTerminal with write(bytes), which
// gives the bytes to xterm.js, and keys(), a promise of the next onData chunk as UTF-8 bytes.
//
// The program waits for a key deep inside its cycle, as it does on a terminal; the page must run
// meanwhile. Asyncify unwinds the program's stack into memory at the wait and rewinds it when the
// promise settles, so the core keeps its plain blocking readKey; an event loop of the program's
// own would have turned every stage of the cycle inside out.
EM_JS(void, writeToPage, (const char* bytes, std::size_t size),
      { Module.tirmoTerminal.write(HEAPU8.slice(bytes, bytes + size)); });

// Copies as much of the next chunk as fits into buffer, the rest kept for the next call; *whole
// is 1 when the chunk's end was copied.
EM_ASYNC_JS(int, waitForKeys, (char* buffer, int size, int* whole), {
  const part = await Module.tirmoTerminal.keys(size);
  HEAPU8.set(part.bytes, buffer);
  HEAP32[whole >> 2] = part.whole ? 1 : 0;
  return part.bytes.length;
});

// The page's terminal takes the size of the picture and never changes it.
constexpr int kColumns = 80;
constexpr int kRows = 25;

}  // namespace

WebTerminal::WebTerminal(TerminalTraits traits) : presenter_(traits, kColumns, kRows) {
  writeToPage(kTakeOver.data(), kTakeOver.size());
}

void WebTerminal::present(const display::ScreenImage& image) {
  show(presenter_.present(image));
}

display::Key WebTerminal::readKey() {
  for (;;) {
    if (const auto key = decoder_.next()) return *key;
    char bytes[1024];
    int whole = 0;
    const int count = waitForKeys(bytes, sizeof bytes, &whole);
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
    // xterm.js gives each key in one onData chunk, never split: the bytes of a whole chunk that
    // leave a key unfinished (a lone Esc, above all) are that key as it stands, with no wait for
    // more.
    if (whole != 0 && decoder_.holdsUnfinishedKey()) decoder_.timedOut();
  }
}

void WebTerminal::beep() {
  // Not the presenter's bytes, so written() does not follow it.
  writeToPage("\a", 1);
}

void WebTerminal::resetDisplay() {
  show(presenter_.resetDisplay());
}

void WebTerminal::restore() {
  if (givenBack_) return;
  givenBack_ = true;
  const std::string_view bytes = givingBack(presenter_.shows());
  writeToPage(bytes.data(), bytes.size());
}

void WebTerminal::show(std::string_view bytes) {
  writeToPage(bytes.data(), bytes.size());
  // xterm.js takes every byte it is given.
  presenter_.written(true);
}

}  // namespace tirmo::terminal

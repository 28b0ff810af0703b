// display::Terminal in a web page: the picture written to the page's terminal emulator (xterm.js)
// and the keys read from it, through the page script that owns both (web/tirmo-web.js).
#pragma once

#include <string_view>

#include "display/terminal.h"
#include "terminal/key_decoder.h"
#include "terminal/presenter.h"
#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

class WebTerminal final : public display::Terminal {
 public:
  // Takes over the page's terminal, which is always 80x25: the page never shows it smaller, and
  // scales it to the window instead.
  explicit WebTerminal(TerminalTraits traits);
  ~WebTerminal() override { restore(); }
  WebTerminal(const WebTerminal&) = delete;
  WebTerminal& operator=(const WebTerminal&) = delete;

  void present(const display::ScreenImage& image) override;
  // Waits for the page's next keys without holding up the page: the program's stack is put aside
  // while the page runs, and taken up again when a key comes (emscripten's Asyncify).
  display::Key readKey() override;
  void beep() override;
  void resetDisplay() override;

  // Gives the terminal back (givingBack for what the screen shows); later calls do nothing.
  void restore();

 private:
  void show(std::string_view bytes);

  Presenter presenter_;
  KeyDecoder decoder_;
  bool givenBack_ = false;
};

// The terminal main.cpp meets on this platform (system_terminal.h).
using SystemTerminal = WebTerminal;
// The commands a user of this system pastes, as the checker's repairs give them: a POSIX shell's,
// where the page's user has one.
inline constexpr bool kPowerShellUser = false;

}  // namespace tirmo::terminal

// The terminal on standard input and output, driven directly: raw keyboard input, the console's
// picture painted through the renderer, and the terminal given back as it was found on every way
// out, the signals that end the program included, and while the program is stopped from outside.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "display/terminal.h"
#include "terminal/key_decoder.h"
#include "terminal/renderer.h"
#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

// Both standard input and standard output must be a terminal; anything else cannot show the
// picture nor deliver single keys.
bool standardStreamsAreTerminal();

// A text of the program's own (UTF-8) as the terminal can show it: unchanged on a UTF-8 terminal,
// else with the Finnish letters as their base letters, which is all the rest of the text needs.
std::string forTerminal(std::string_view utf8, const TerminalTraits& traits);

// Only one exists at a time: the signal handlers that restore the terminal share its state.
class PosixTerminal final : public display::Terminal {
 public:
  // Takes over the terminal: raw input with type-ahead kept, autowrap off, cursor hidden; the
  // screen stays as it is until the first picture. Standard input and output must be a terminal.
  explicit PosixTerminal(TerminalTraits traits);
  ~PosixTerminal() override { restore(); }
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  void present(const display::ScreenImage& image) override;
  display::Key readKey() override;
  void beep() override;
  void resetDisplay() override;

  // Gives the terminal back: its settings exactly as found, autowrap on, the cursor shown and the
  // colours reset; the picture stays with the cursor on the line below it, unless the display was
  // reset, which leaves the cursor at the top of the cleared screen. Later calls do nothing.
  void restore();

 private:
  bool takeResize();
  bool fits() const;
  void measureSize();
  void show();

  Renderer renderer_;
  KeyDecoder decoder_;
  TerminalTraits traits_;
  display::ScreenImage image_;
  bool hasImage_ = false;
  bool repaint_ = false;
  int columns_ = 0;
  int rows_ = 0;
  std::chrono::steady_clock::time_point escapeDeadline_;
};

}  // namespace tirmo::terminal

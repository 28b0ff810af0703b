// A terminal for tests: keys come from a script, and what the console presents is kept to be
// looked at. When the script runs out, reading a key throws KeysExhausted, which ends the run.
#pragma once

#include <deque>
#include <string_view>

#include "display/terminal.h"

namespace tirmo::testing {

struct KeysExhausted {};

class ScriptedTerminal : public display::Terminal {
 public:
  explicit ScriptedTerminal(std::string_view keys = {}) { type(keys); }

  // Queues keys by their code page 437 characters; a 0 is a key without a character (F1).
  void type(std::string_view keys);
  void typeLeftArrow() { keys_.push_back({0, true}); }

  void present(const display::ScreenImage& image) override;
  display::Key readKey() override;
  void beep() override { ++beeps_; }
  void resetDisplay() override { ++resets_; }

  // The image as last presented.
  const display::ScreenImage& screen() const { return screen_; }
  int presents() const { return presents_; }
  int beeps() const { return beeps_; }
  int resets() const { return resets_; }
  std::size_t keysLeft() const { return keys_.size(); }

 private:
  std::deque<display::Key> keys_;
  display::ScreenImage screen_;
  int presents_ = 0;
  int beeps_ = 0;
  int resets_ = 0;
};

}  // namespace tirmo::testing

/*
 * Holds scripted keys in a queue, filled at the back by type and emptied from the front by
 * readKey, and keeps the last image presented.
 */
#include "support/scripted_terminal.h"

namespace tirmo::testing {

void ScriptedTerminal::type(std::string_view keys) {
  for (char c : keys)
    keys_.push_back({static_cast<std::uint8_t>(c), false});
}

void ScriptedTerminal::present(const display::ScreenImage& image) {
  screen_ = image;
  ++presents_;
}

display::Key ScriptedTerminal::readKey() {
  if (keys_.empty()) throw KeysExhausted{};
  display::Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace tirmo::testing

// The console's way to the outside: the real terminal in the program, a scripted one in tests.
#pragma once

#include <cstdint>

#include "display/screen_image.h"

namespace tirmo::display {

// One key as the keyboard delivers it: its code page 437 character, or 0 for a key that produces
// none. The Left arrow is told apart because the line editor of readField treats it as Backspace;
// for everything else it is a 0 like every other key without a character.
struct Key {
  std::uint8_t character = 0;
  bool leftArrow = false;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the image: every cell, the cursor and whether it is visible.
  virtual void present(const ScreenImage& image) = 0;
  // Waits for the next key; keys typed ahead come in the order typed.
  virtual Key readKey() = 0;
  virtual void beep() = 0;
  // "mode 80": default colours, cleared, cursor at the top left.
  virtual void resetDisplay() = 0;
};

}  // namespace tirmo::display

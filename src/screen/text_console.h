// The text console: the only way to the screen and the keyboard. It owns the 25x80 grid, the
// current attribute and the cursor with its wrap-pending flag, and writes every character through
// one routine that carries the control codes, the wrap rule and the scrolling of rows 1..24.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/cp437.h"
#include "display/attribute.h"
#include "display/screen_image.h"
#include "display/terminal.h"
#include "screen/colour_roles.h"

namespace tirmo::screen {

class TextConsole {
 public:
  explicit TextConsole(display::Terminal& terminal) : terminal_(terminal) {}

  // Foreground 0..31 (16..31 blink), background 0..15 (8..15 act as 0..7); failure 5 outside.
  void setColour(int foreground);
  void setColour(int foreground, int background);
  // The colours of a role, as the screens set them.
  void setColour(Role foreground) { setColour(static_cast<int>(colourOf(foreground))); }
  void setColour(Role foreground, Role background) {
    setColour(static_cast<int>(colourOf(foreground)), static_cast<int>(colourOf(background)));
  }
  void clearScreen();
  // Row 1..25, column 1..80; failure 5 outside, with the cursor left where it was.
  void locate(int row, int column);
  void printText(std::string_view text);
  void printNumber(std::int32_t value);
  void newLine();
  std::uint8_t readKey();
  // Writes the prompt, reads an edited line with echo and returns its first field.
  std::string readField(std::string_view prompt);

  const display::ScreenImage& image() const { return image_; }
  std::uint8_t attribute() const { return attribute_; }
  bool wrapPending() const { return wrapPending_; }

 private:
  // A code that does something other than show its symbol when it is written.
  struct ControlCode {
    std::uint8_t code;
    void (TextConsole::*action)();
  };
  static const ControlCode kControlCodes[];

  void write(std::string_view characters);
  void writeCharacter(std::uint8_t character);
  void putOrdinary(std::uint8_t character);
  void scroll();

  // What the control codes do.
  void beep() { terminal_.beep(); }
  void tab();
  void lineFeed();
  void home();
  void cursorRight();
  void cursorLeft();
  void cursorUp();
  void cursorDown();

  void fitThenWrite(std::string_view text);
  void present() { terminal_.present(image_); }

  display::Terminal& terminal_;
  display::ScreenImage image_;
  std::uint8_t attribute_ = display::kDefaultAttribute;
  bool wrapPending_ = false;
};

// The number format: a blank or "-", the digits without leading zeros, one trailing blank; room
// for the longest, "-2147483648 ".
using NumberText = common::cp437::Text<13>;
NumberText numberText(std::int32_t value);

}  // namespace tirmo::screen

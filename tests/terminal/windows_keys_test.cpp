// The console's key events as the console's keys, the same ones a terminal's bytes give: records
// as Windows and Wine report them (Wine gives Esc no character), one key per key pressed.
#include "terminal/windows_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace tirmo::terminal {
namespace {

// Builds one record as the console would report it. A release can carry a character too, which the
// case with Alt and the keypad needs.
KEY_EVENT_RECORD event(bool down, WORD key, wchar_t character, DWORD modifiers = 0,
                       WORD repeats = 1) {
  KEY_EVENT_RECORD record{};
  record.bKeyDown = down ? TRUE : FALSE;
  record.wRepeatCount = repeats;
  record.wVirtualKeyCode = key;
  record.uChar.UnicodeChar = character;
  record.dwControlKeyState = modifiers;
  return record;
}

struct Typed {
  std::uint8_t character;
  bool leftArrow;
  friend bool operator==(const Typed&, const Typed&) = default;
};

// The character is printed as a number, since a std::uint8_t would go to the stream as a raw
// character.
void PrintTo(const Typed& typed, std::ostream* out) {
  *out << int{typed.character} << (typed.leftArrow ? " (Left)" : "");
}

// All events go into one KeyEvents before any key is taken out, so state carries over from one
// record to the next, as the surrogate pair and the keypad case need.
std::vector<Typed> keysOf(const std::vector<KEY_EVENT_RECORD>& events) {
  KeyEvents keys;
  for (const KEY_EVENT_RECORD& record : events)
    keys.take(record);
  std::vector<Typed> typed;
  while (const auto key = keys.next())
    typed.push_back({key->character, key->leftArrow});
  return typed;
}

TEST(WindowsKeys, EventsGiveTheKeysATerminalsBytesWould) {
  // The list of keys is often shorter than that of events, since releases and modifiers alone give
  // none; a repeat count of 3 gives three. AltGr is reported as right Alt with left Ctrl, so that
  // pair must let '@' through, while left Alt with k gives 0. In the keypad case the digit pressed
  // under Alt gives 0, and the release of Alt, which carries ä, gives 0x84. That is 132, the code
  // the byte decoder's tests expect for ä.
  const struct {
    const char* what;
    std::vector<KEY_EVENT_RECORD> events;
    std::vector<Typed> keys;
  } cases[] = {
      {"+ with Shift, as pressed and let go",
       {event(true, VK_SHIFT, 0, SHIFT_PRESSED), event(true, VK_OEM_PLUS, L'+', SHIFT_PRESSED),
        event(false, VK_OEM_PLUS, L'+', SHIFT_PRESSED), event(false, VK_SHIFT, 0)},
       {{'+', false}}},
      {"Enter", {event(true, VK_RETURN, L'\r')}, {{13, false}}},
      {"Esc from Windows", {event(true, VK_ESCAPE, 0x1B)}, {{27, false}}},
      {"Esc from Wine", {event(true, VK_ESCAPE, 0)}, {{27, false}}},
      {"Backspace", {event(true, VK_BACK, L'\b')}, {{8, false}}},
      {"Ctrl+Backspace", {event(true, VK_BACK, 0x7F, LEFT_CTRL_PRESSED)}, {{8, false}}},
      {"Ctrl+C is a key", {event(true, 'C', 3, LEFT_CTRL_PRESSED)}, {{3, false}}},
      {"ä and Ö",
       {event(true, VK_OEM_7, L'ä'), event(true, VK_OEM_3, L'Ö', SHIFT_PRESSED)},
       {{0x84, false}, {0x99, false}}},
      {"a character code page 437 lacks",
       {event(true, 'E', L'€', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED)},
       {{0, false}}},
      {"AltGr types its character",
       {event(true, '2', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED)},
       {{'@', false}}},
      {"Alt with a key is a key 0", {event(true, 'K', L'k', LEFT_ALT_PRESSED)}, {{0, false}}},
      {"the plain Left arrow", {event(true, VK_LEFT, 0)}, {{0, true}}},
      {"Shift+Left is a key 0", {event(true, VK_LEFT, 0, SHIFT_PRESSED)}, {{0, false}}},
      {"F1 and Home", {event(true, VK_F1, 0), event(true, VK_HOME, 0)}, {{0, false}, {0, false}}},
      {"a held key repeats",
       {event(true, VK_OEM_PLUS, L'+', 0, 3)},
       {{'+', false}, {'+', false}, {'+', false}}},
      {"modifiers alone", {event(true, VK_CONTROL, 0), event(true, VK_CAPITAL, 0)}, {}},
      {"a pair of surrogates is one character",
       {event(true, 0, 0xD83D), event(true, 0, 0xDCDE)},
       {{0, false}}},
      {"Alt and the keypad's digits: the character as Alt is let go",
       {event(true, VK_MENU, 0, LEFT_ALT_PRESSED), event(true, VK_NUMPAD1, 0, LEFT_ALT_PRESSED),
        event(false, VK_NUMPAD1, 0, LEFT_ALT_PRESSED), event(false, VK_MENU, L'ä')},
       {{0, false}, {0x84, false}}},
  };
  for (const auto& c : cases) {
    // Names the case in a failure message, as the comparison alone would show only the keys.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(keysOf(c.events), c.keys);
  }
}

}  // namespace
}  // namespace tirmo::terminal

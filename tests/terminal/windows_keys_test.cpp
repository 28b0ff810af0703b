// The console's key records in the plain form the key rule takes: Alt and Ctrl on either side,
// Shift, the character and the repeat count as the record holds them.
#include "terminal/windows_keys.h"

#include <gtest/gtest.h>

namespace tirmo::terminal {
namespace {

// Builds key records by hand, converts them with keyEventOf and compares the outcome with the
// expected event, so no key has to be pressed. Both sides of the comparison are Plain, which
// brings the equality and the printing that GoogleTest needs.
KEY_EVENT_RECORD record(BOOL down, WORD key, wchar_t character, DWORD modifiers, WORD repeats) {
  // The braces zero the fields not set below, such as the scan code.
  KEY_EVENT_RECORD result{};
  result.bKeyDown = down;
  result.wRepeatCount = repeats;
  result.wVirtualKeyCode = key;
  result.uChar.UnicodeChar = character;
  result.dwControlKeyState = modifiers;
  return result;
}

struct Plain {
  bool down;
  std::uint16_t repeats;
  std::uint16_t virtualKey;
  char16_t character;
  bool alt;
  bool ctrl;
  bool shift;
  friend bool operator==(const Plain&, const Plain&) = default;
};

// Filled by position: alt, ctrl and shift are all bool, so a swapped pair would still compile.
Plain plain(const KeyEvent& event) {
  return {event.down, event.repeats, event.virtualKey, event.character,
          event.alt,  event.ctrl,    event.shift};
}

// GoogleTest finds this by argument lookup, so it must stay in Plain's namespace. The character is
// printed as a number: 228 for ä.
void PrintTo(const Plain& p, std::ostream* out) {
  *out << (p.down ? "down" : "up") << " x" << p.repeats << " key " << p.virtualKey << " character "
       << int{p.character} << (p.alt ? " Alt" : "") << (p.ctrl ? " Ctrl" : "")
       << (p.shift ? " Shift" : "");
}

TEST(WindowsKeys, RecordsGiveThePlainEvent) {
  // AltGr must give both alt and ctrl, while CAPSLOCK_ON and ENHANCED_KEY must set none of the
  // three flags.
  const struct {
    const char* what;
    KEY_EVENT_RECORD record;
    Plain event;
  } cases[] = {
      {"ä pressed",
       record(TRUE, VK_OEM_7, L'ä', 0, 1),
       {true, 1, VK_OEM_7, u'ä', false, false, false}},
      {"let go, held twice",
       record(FALSE, 'A', L'a', 0, 2),
       {false, 2, 'A', u'a', false, false, false}},
      {"left Alt",
       record(TRUE, 'K', L'k', LEFT_ALT_PRESSED, 1),
       {true, 1, 'K', u'k', true, false, false}},
      {"AltGr: right Alt and left Ctrl",
       record(TRUE, '2', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, 1),
       {true, 1, '2', u'@', true, true, false}},
      {"right Ctrl and Shift, with Caps Lock on",
       record(TRUE, '6', 0x1E, RIGHT_CTRL_PRESSED | SHIFT_PRESSED | CAPSLOCK_ON, 1),
       {true, 1, '6', 0x1E, false, true, true}},
      {"an arrow of the cursor block",
       record(TRUE, VK_LEFT, 0, ENHANCED_KEY, 1),
       {true, 1, VK_LEFT, 0, false, false, false}},
  };
  for (const auto& c : cases) {
    // Adds the row's name to a failure, which the printed events alone don't give.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(plain(keyEventOf(c.record)), c.event);
  }
}

}  // namespace
}  // namespace tirmo::terminal

/*
 * Copies a console key record into a KeyEvent without keeping state, its virtual key code
 * untranslated.
 */
#include "terminal/windows_keys.h"

namespace tirmo::terminal {

// Because that code is passed on as it is, a constant differing from the Windows header's would
// miss its key; the build stops instead.
static_assert(virtual_key::kShift == VK_SHIFT && virtual_key::kControl == VK_CONTROL &&
              virtual_key::kMenu == VK_MENU && virtual_key::kCapsLock == VK_CAPITAL &&
              virtual_key::kEscape == VK_ESCAPE && virtual_key::kLeft == VK_LEFT &&
              virtual_key::kLeftWindows == VK_LWIN && virtual_key::kRightWindows == VK_RWIN &&
              virtual_key::kNumLock == VK_NUMLOCK && virtual_key::kScrollLock == VK_SCROLL &&
              virtual_key::kLeftShift == VK_LSHIFT && virtual_key::kRightAlt == VK_RMENU);

KeyEvent keyEventOf(const KEY_EVENT_RECORD& record) {
  const DWORD modifiers = record.dwControlKeyState;
  // Left and right modifiers merge into one flag each, so AltGr, which Windows reports as right
  // Alt with left Ctrl, sets both alt and ctrl.
  return {
      .down = record.bKeyDown != 0,
      .repeats = record.wRepeatCount,
      .virtualKey = record.wVirtualKeyCode,
      .character = static_cast<char16_t>(record.uChar.UnicodeChar),
      .alt = (modifiers & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0,
      .ctrl = (modifiers & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0,
      .shift = (modifiers & SHIFT_PRESSED) != 0,
  };
}

}  // namespace tirmo::terminal

// The Windows console's key records (ReadConsoleInputW) in the plain form KeyEvents takes.
#pragma once

#include <windows.h>

#include "terminal/key_events.h"

namespace tirmo::terminal {

KeyEvent keyEventOf(const KEY_EVENT_RECORD& record);

}  // namespace tirmo::terminal

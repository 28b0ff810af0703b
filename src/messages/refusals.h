// The program's one line, in the user's language, for a terminal on which the picture cannot be
// drawn: the same words on every platform whose terminal says so in the same way.
#pragma once

#include <string>

namespace tirmo::messages {

// A terminal that cannot move its cursor or show colours, as TERM tells (nullptr when unset).
std::string terminalWithoutPictures(const char* term);

// A console that does not take the escape sequences the picture is drawn with (Windows before
// 10's 1809).
std::string consoleWithoutEscapeSequences();

}  // namespace tirmo::messages

// The terminal of the system the program is built for, as main.cpp meets it: the POSIX terminal,
// the Windows console or a web page's terminal emulator, what it can show, whether the standard
// streams are one at all, and the program's messages written on them.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "common/text_charset.h"
#include "terminal/terminal_traits.h"

// The chosen platform's terminal, from terminal/<platform>_terminal.h (TIRMO_SYSTEM_TERMINAL, which
// the build names after the platform), which calls its class SystemTerminal as well and says in
// kPowerShellUser whether its users' shell is PowerShell.
#include TIRMO_SYSTEM_TERMINAL

namespace tirmo::terminal {

// Both standard input and standard output must be a terminal (a console on Windows); anything else
// cannot show the picture nor deliver single keys.
bool standardStreamsAreTerminal();

// What the terminal can show. On POSIX the locale's character set and the environment tell it
// (detectTraits); a Windows console and the page's terminal emulator take UTF-8 and every colour.
TerminalTraits systemTraits();

// Why no picture can be drawn on the terminal, the message of the program's one line about it
// (messages::programLine); nothing when it can. On POSIX a TERM that cannot move the cursor or
// show colours (drawsPictures); a console and the page's terminal emulator take the escape
// sequences the picture needs.
std::optional<std::string> pictureRefusal();

// Writes a text of the program's own (UTF-8) on stdout or stderr as the stream takes it: on POSIX
// through forTerminal; to a Windows console as its characters whatever the console's code page,
// and elsewhere in the console's code page or UTF-8, with CR LF line ends; on the page as UTF-8,
// which the page shows as text.
void writeText(std::FILE* stream, std::string_view utf8, const TerminalTraits& traits);

// The character set of the standard streams, for the texts written on them that are not the
// program's own (a file's name, a file's characters): the locale's on POSIX; UTF-8 on Windows,
// which writeText turns into what the console or the stream takes, and on the page.
const common::TextCharset& streamCharset(const TerminalTraits& traits);

// A text of the program's own (UTF-8) in that character set, as writeText would write it.
std::string inStreamCharset(std::string_view utf8, const TerminalTraits& traits);

// Bytes already in that character set written on stdout or stderr, as they are on POSIX.
void writeInStreamCharset(std::FILE* stream, std::string_view bytes);

}  // namespace tirmo::terminal

// Every escape sequence the terminal's parts write or read (ECMA-48, the DEC private modes and
// the keyboard's), each spelt once here and nowhere else. A run of them that must go out in one
// write, as a signal handler gives the terminal back, is joined when the program is compiled.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace tirmo::terminal {

inline constexpr char kEscape = '\x1b';
// CSI: what every control sequence begins with, its parameters and final byte after it.
inline constexpr std::string_view kControlSequence = "\x1b[";

// The final bytes of the control sequences made with a number, or two, between CSI and them.
inline constexpr char kCursorUp = 'A';                // CUU
inline constexpr char kCursorDown = 'B';              // CUD
inline constexpr char kCursorForward = 'C';           // CUF
inline constexpr char kCursorBackward = 'D';          // CUB
inline constexpr char kCursorToColumn = 'G';          // CHA
inline constexpr char kCursorPosition = 'H';          // CUP, row and column with ';' between
inline constexpr char kEraseCharacters = 'X';         // ECH
inline constexpr char kSelectGraphicRendition = 'm';  // SGR, its parts with ';' between
// The parameter separator, and SGR's parts that are not colours.
inline constexpr char kParameterSeparator = ';';
inline constexpr std::string_view kRenditionReset = "0";
inline constexpr std::string_view kBlinkOn = "5";
inline constexpr std::string_view kBlinkOff = "25";

inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kAutowrapOff = "\x1b[?7l";
inline constexpr std::string_view kAutowrapOn = "\x1b[?7h";
inline constexpr std::string_view kResetRendition = "\x1b[0m";
inline constexpr std::string_view kCursorHome = "\x1b[H";
// Column 1 of row 25, the picture's last row.
inline constexpr std::string_view kCursorToLastRow = "\x1b[25;1H";
inline constexpr std::string_view kCursorToColumnOne = "\x1b[G";
inline constexpr std::string_view kCursorLeft = "\x1b[D";
inline constexpr std::string_view kEraseDisplay = "\x1b[2J";
inline constexpr std::string_view kEraseToEndOfLine = "\x1b[K";
inline constexpr std::string_view kLineDrawingSet = "\x1b(0";
inline constexpr std::string_view kAsciiSet = "\x1b(B";
// ESC 7 (DECSC), ESC 8 (DECRC) and ESC D (IND), spelt in two parts, since \x1b7 would read the
// 7 as a hexadecimal digit.
inline constexpr std::string_view kSaveCursor =
    "\x1b"
    "7";
inline constexpr std::string_view kRestoreCursor =
    "\x1b"
    "8";
inline constexpr std::string_view kIndex =
    "\x1b"
    "D";

// What the keyboard sends for the plain Left arrow, in the normal and in the application cursor
// key mode.
inline constexpr std::string_view kLeftArrowKey = kCursorLeft;
inline constexpr std::string_view kLeftArrowKeyApplication = "\x1bOD";

// A sequence's number in decimal. Out is the bytes themselves or anything that takes them as
// std::string does (a count of them, say), so that one routine both writes and measures a sequence.
inline void appendNumber(std::string& out, int n) {
  std::array<char, 11> digits;
  out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr);
}

// CSI n final, the number left out where it is 1, the default of every sequence made this way.
template <class Out>
void appendControlSequence(Out& out, int n, char final) {
  out += kControlSequence;
  if (n != 1) appendNumber(out, n);
  out += final;
}

template <const std::string_view&... Parts>
inline constexpr auto kJoinedBytes = [] {
  std::array<char, (Parts.size() + ...)> bytes{};
  std::size_t at = 0;
  for (const std::string_view part : {Parts...}) {
    for (const char byte : part)
      bytes[at++] = byte;
  }
  return bytes;
}();

// The parts one after another, as one constant.
template <const std::string_view&... Parts>
inline constexpr std::string_view kJoined{kJoinedBytes<Parts...>.data(),
                                          kJoinedBytes<Parts...>.size()};

}  // namespace tirmo::terminal

// Code page 437, the character set of every text the program stores, compares, shows and writes.
// The model keeps code page 437 bytes; only the edges (terminal, file names, source literals)
// convert to and from Unicode, and they all do it through this one table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tirmo::common::cp437 {

// The Unicode character shown for a code page 437 byte. Codes 0..31 are their screen symbols
// (smiley, card suits, arrows), 0 a blank.
char32_t toCodePoint(std::uint8_t byte);

// The code page 437 byte of a Unicode character, or 0 when code page 437 lacks it.
std::uint8_t fromCodePoint(char32_t codePoint);

// Appends the UTF-8 encoding of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

// A code page 437 text as UTF-8, every byte as its screen symbol.
std::string toUtf8(std::string_view bytes);

// A code page 437 text as a UTF-8 file name: bytes below 32 and 127 stay the control characters
// they are, since a name holds no screen symbols.
std::string toUtf8FileName(std::string_view bytes);

// A UTF-8 text as code page 437 bytes; a character code page 437 lacks becomes 0. This is how the
// program's own texts, kept readable in the source, become the bytes it works with.
std::string fromUtf8(std::string_view utf8);

// One UTF-8 character at the start of a text that is not empty, checked strictly: no overlong
// forms, surrogates or values above U+10FFFF, since bytes from outside (a file, a name, a
// terminal) may hold forms no encoder writes, and a long form would compare equal to its short one.
struct Utf8Unit {
  // The character's bytes; for a broken one its longest valid beginning, or the single stray byte:
  // the unit the Unicode standard recommends one replacement character for.
  std::size_t length = 0;
  bool valid = false;
  // Broken only because the text ends inside a valid beginning: more bytes may complete it.
  bool cutShort = false;
  char32_t codePoint = 0;  // when valid
};
Utf8Unit readUtf8(std::string_view text);

// Decodes one UTF-8 character at the start of text; returns how many bytes it took (0 when the
// bytes are not a complete, valid UTF-8 sequence) and stores the code point.
std::size_t decodeUtf8(std::string_view text, char32_t& codePoint);

}  // namespace tirmo::common::cp437

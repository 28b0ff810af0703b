// Text from one character set into another through the C library's conversion (iconv), on a system
// whose names and terminals are bytes in the locale's character set: what crosses between the
// program's UTF-8 and the user's own letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tirmo::files {

// text, in the character set from, in the set to (which may ask for //TRANSLIT); a byte that does
// not begin a character of from passes as it is, so that nothing is lost on the way. Nothing where
// the C library has no such conversion.
std::optional<std::string> convertedText(std::string_view text, const std::string& from,
                                         const std::string& to);

// Where the file system's names are in another character set than the program's UTF-8: the user's
// locale's, as a shell in that terminal names its files, where it is neither UTF-8 nor ASCII. The
// program's start names the routine that tells it (the terminal's answer about the locale), which
// is asked when the first name crosses; every name then crosses in it both ways, losslessly in a
// set of one byte a character such as ISO 8859-15.
void takeNamesInCharacterSet(std::optional<std::string> (*characterSet)());

// A path or name of the program's (UTF-8) as the system holds it, and one the system gives as the
// program holds it; each unchanged where the names need no conversion.
std::string nameForSystem(const std::string& utf8);
std::string nameFromSystem(std::string_view bytes);

}  // namespace tirmo::files

// What a locale's name says of its character set, on every platform: the name the C library takes
// from the environment, the codeset the name states, and whether a codeset is UTF-8.
#pragma once

#include <optional>
#include <string_view>

#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

// The locale of the character data, from the environment's values (nullptr when unset): the first
// of LC_ALL, LC_CTYPE and LANG that is set and not empty, as the C library picks it, or "C".
std::string_view localeNameFrom(const char* lcAll, const char* lcCtype, const char* lang);

// A locale's name is language[_territory][.codeset][@modifier]: the codeset it states, or nothing
// where it states none. "C" and "POSIX" state the C locale's ASCII, as the C library names it.
std::optional<std::string_view> statedCodeset(std::string_view localeName);

// UTF-8 however it is spelt (UTF-8, utf8, UTF8 and so on).
bool isUtf8(std::string_view codeset);

// ISO 8859-1 or ISO 8859-15 however spelt (ISO-8859-15, iso885915, LATIN-9 and so on), else None.
EightBitSet eightBitSetOf(std::string_view codeset);

// The C locale's character set, by the name the C library gives it.
inline constexpr std::string_view kAsciiCodeset = "ANSI_X3.4-1968";

}  // namespace tirmo::terminal

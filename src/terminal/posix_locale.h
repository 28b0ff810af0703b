// The user's locale on a POSIX system as the terminal takes it: its character set, and the
// keyboard's encoding in it, read through the C library's own conversion, so that a terminal in
// ISO 8859-1 or -15 types its letters as one byte each.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/text_charset.h"
#include "terminal/key_decoder.h"

namespace tirmo::terminal {

// The character set of the locale named, or for nullptr of the environment's (LC_ALL, LC_CTYPE,
// LANG, as the C library picks among them): the codeset the name states where it states one, and
// only otherwise the locale's own (nl_langinfo), its character data loaded for that question
// alone, so that a start in a locale whose name says UTF-8 loads none. A locale that is not
// installed is the C locale, ASCII.
std::string localeCodeset(const char* localeName = nullptr);

// The encoding of the locale named (nullptr: the environment's), or nothing where the key
// decoder's own reading serves: a UTF-8 locale, and the C locale or one that is not installed,
// whose character set (ASCII) says nothing of the bytes above 127 that a terminal sends anyway.
std::unique_ptr<const KeyboardEncoding> keyboardEncoding(const char* localeName = nullptr);

// The locale's character set for the texts written out, or nothing, as for the keyboard, where
// UTF-8 or ASCII serves.
std::unique_ptr<const common::TextCharset> localeCharset(const char* localeName = nullptr);

// The character set of the environment's locale where text crosses into it from the program's
// UTF-8: where it is neither UTF-8 nor ASCII.
std::optional<std::string> convertedCharacterSet();

// A text of the program's own (UTF-8) in the character set of the environment's locale where that
// is neither UTF-8 nor ASCII (ISO 8859-15 has ä and ö, as a shell or man in that terminal shows
// them), through the C library's conversion: a character the set lacks as the C library
// transliterates it (‘ as '), a byte that is no UTF-8 as itself. Nothing where the locale's own
// set is UTF-8 or ASCII, or has no conversion.
std::optional<std::string> inLocaleCharacters(std::string_view utf8);

}  // namespace tirmo::terminal

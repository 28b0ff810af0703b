// The keyboard's encoding on a POSIX system: the character set of the locale (LC_ALL, LC_CTYPE,
// LANG), read through the C library's own conversion, so that a terminal in ISO 8859-1 or -15
// types its letters as one byte each.
#pragma once

#include <memory>

#include "terminal/key_decoder.h"

namespace tirmo::terminal {

// The encoding of the locale named (the environment's for ""), or nothing where the key decoder's
// own reading serves: a UTF-8 locale, and the C locale or one that is not installed, whose
// character set (ASCII) says nothing of the bytes above 127 that a terminal sends anyway.
std::unique_ptr<const KeyboardEncoding> keyboardEncoding(const char* localeName = "");

}  // namespace tirmo::terminal

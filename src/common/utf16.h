// UTF-16, the encoding of Windows' wide-character calls, to and from the program's UTF-8. Names
// on Windows are sequences of 16-bit units that need not pair up, so a lone surrogate travels as
// its own three-byte form (as WTF-8 does) and every name the system gives comes back to it
// exactly. Plain C++, so that both directions are tested on every platform.
#pragma once

#include <string>
#include <string_view>

namespace tirmo::common::utf16 {

// A UTF-8 text (lone surrogates in their three-byte form allowed) as UTF-16; a byte that begins
// no character becomes U+FFFD.
std::u16string fromUtf8(std::string_view utf8);

// UTF-16 as UTF-8, a lone surrogate as its three-byte form.
std::string toUtf8(std::u16string_view utf16);

}  // namespace tirmo::common::utf16

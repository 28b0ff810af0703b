// The character set of the text on a stream the program writes to, for the texts that are not the
// program's own: a file's name, which is bytes, and a file's characters, which are code page 437.
// Each is written as the characters it is where the set has them, and the report escapes the rest.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tirmo::common {

class TextCharset {
 public:
  // A character at the start of some bytes: how many bytes it takes (at least 1), and its code
  // point, or none where the bytes are no character of the set (a stray byte, a cut sequence).
  struct Character {
    std::size_t length;
    std::optional<char32_t> codePoint;
  };

  // The character the bytes (not empty) begin with.
  virtual Character read(std::string_view bytes) const = 0;
  // The bytes of the character; none where the set lacks it.
  virtual std::optional<std::string> write(char32_t codePoint) const = 0;

  virtual ~TextCharset() = default;
};

// UTF-8, read strictly (common/cp437.h's readUtf8).
const TextCharset& utf8Charset();
// ASCII, the C locale's: bytes above 127 are no characters.
const TextCharset& asciiCharset();

}  // namespace tirmo::common

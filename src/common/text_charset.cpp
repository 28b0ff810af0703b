/*
 * Converts between a stream's bytes and code points, one character at a time, through two
 * stateless implementations that callers reach only as shared constant references.
 */
#include "common/text_charset.h"

#include "common/cp437.h"

namespace tirmo::common {
namespace {

class Utf8Charset final : public TextCharset {
 public:
  Character read(std::string_view bytes) const override {
    const cp437::Utf8Unit unit = cp437::readUtf8(bytes);
    // A broken sequence still has a length: E2 82 41 gives 2, so reading can resume at 41.
    if (!unit.valid) return {unit.length, std::nullopt};
    return {unit.length, unit.codePoint};
  }
  std::optional<std::string> write(char32_t codePoint) const override {
    // appendUtf8 checks nothing: it would encode a surrogate as three bytes that read rejects.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return std::nullopt;
    std::string bytes;
    cp437::appendUtf8(bytes, codePoint);
    return bytes;
  }
};

class AsciiCharset final : public TextCharset {
 public:
  Character read(std::string_view bytes) const override {
    // Unsigned, since a negative char would pass the test below.
    const auto byte = static_cast<unsigned char>(bytes.front());
    if (byte >= 0x80) return {1, std::nullopt};
    return {1, char32_t{byte}};
  }
  std::optional<std::string> write(char32_t codePoint) const override {
    if (codePoint >= 0x80) return std::nullopt;
    return std::string(1, static_cast<char>(codePoint));
  }
};

}  // namespace

const TextCharset& utf8Charset() {
  static const Utf8Charset charset;
  return charset;
}

const TextCharset& asciiCharset() {
  static const AsciiCharset charset;
  return charset;
}

}  // namespace tirmo::common

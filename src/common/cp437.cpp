#include "common/cp437.h"

namespace tirmo::common::cp437 {

// The bytes are put together first and appended at once: every cell of every frame passes here.
void appendUtf8(std::string& out, char32_t c) {
  const Utf8Bytes encoded = encodeUtf8(c);
  out.append(encoded.bytes.data(), encoded.length);
}

std::string toUtf8(std::string_view bytes) {
  std::string out;
  for (char byte : bytes)
    appendUtf8(out, toCodePoint(static_cast<std::uint8_t>(byte)));
  return out;
}

std::string toUtf8FileName(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) {
    auto code = static_cast<std::uint8_t>(byte);
    appendUtf8(out, code < 32 || code == 127 ? char32_t{code} : toCodePoint(code));
  }
  return out;
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  while (!utf8.empty())
    out.push_back(static_cast<char>(takeCharacter(utf8)));
  return out;
}

}  // namespace tirmo::common::cp437

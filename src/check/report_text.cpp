#include "check/report_text.h"

#include <cstdio>

#include "common/cp437.h"

namespace tirmo::check {
namespace {

constexpr std::size_t kShownCharacters = 60;

void appendCharacter(std::string& out, unsigned char byte, bool utf8) {
  if (byte < 0x20 || byte == 0x7F) {
    out += '^';
    out += static_cast<char>(byte ^ 0x40);
  } else if (byte < 0x80) {
    out += static_cast<char>(byte);
  } else if (utf8) {
    common::cp437::appendUtf8(out, common::cp437::toCodePoint(byte));
  } else {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
  }
}

}  // namespace

std::string quoted(std::string_view cp437, bool utf8) {
  std::string out = "\"";
  for (std::size_t at = 0; at < cp437.size() && at < kShownCharacters; ++at)
    appendCharacter(out, static_cast<unsigned char>(cp437[at]), utf8);
  out += cp437.size() > kShownCharacters ? "\"..." : "\"";
  return out;
}

std::string floatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

}  // namespace tirmo::check

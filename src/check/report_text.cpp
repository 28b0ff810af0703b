#include "check/report_text.h"

#include <cstdio>
#include <vector>

#include "common/cp437.h"
#include "messages/messages.h"

namespace tirmo::check {
namespace {

constexpr std::size_t kShownCharacters = 60;

void appendCharacter(std::string& out, unsigned char byte, bool utf8) {
  if (byte == '"') {
    out += "\\x22";
  } else if (byte < 0x20 || byte == 0x7F) {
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
  std::string out = utf8 ? "\u2018" : "'";
  for (std::size_t at = 0; at < cp437.size() && at < kShownCharacters; ++at)
    appendCharacter(out, static_cast<unsigned char>(cp437[at]), utf8);
  out += utf8 ? "\u2019" : "'";
  if (cp437.size() > kShownCharacters) out += "...";
  return out;
}

std::string floatText(float value) {
  if (value == 0) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string counted(std::size_t count, std::string_view pattern,
                    std::initializer_list<std::string_view> words) {
  const std::string number = std::to_string(count);
  std::vector<std::string_view> all{number};
  all.insert(all.end(), words.begin(), words.end());
  return messages::formatted(pattern, std::span<const std::string_view>(all));
}

}  // namespace tirmo::check

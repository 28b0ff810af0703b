/*
 * Cuts a message pattern into its own text and its numbered places, then joins the pieces with the
 * values put in; both forms of formatted go through patternParts.
 */
#include "messages/messages.h"

namespace tirmo::messages {

std::string programLine(std::string_view message) {
  std::string line = "tirmo: ";
  line.append(message);
  line.push_back('\n');
  return line;
}

std::vector<PatternPart> patternParts(std::string_view pattern, std::size_t count) {
  std::vector<PatternPart> parts;
  std::size_t textStart = 0;
  // Added to at rather than taken from the size, which would wrap round for a pattern shorter than
  // two characters.
  for (std::size_t at = 0; at + 2 < pattern.size(); ++at) {
    if (pattern[at] != '{' || pattern[at + 2] != '}' || pattern[at + 1] < '1' ||
        pattern[at + 1] > '9') {
      continue;
    }
    const auto place = static_cast<std::size_t>(pattern[at + 1] - '1');
    // Stays in the running text, as textStart does not move: with one value, "{1} {2}" gives place
    // 0, then the text " {2}".
    if (place >= count) continue;
    if (at > textStart) parts.push_back({pattern.substr(textStart, at - textStart), std::nullopt});
    parts.push_back({{}, place});
    at += 2;
    textStart = at + 1;
  }
  if (textStart < pattern.size()) parts.push_back({pattern.substr(textStart), std::nullopt});
  return parts;
}

std::string formatted(std::string_view pattern, std::span<const std::string_view> values) {
  std::string text;
  for (const PatternPart& part : patternParts(pattern, values.size()))
    text += part.place ? values[*part.place] : part.text;
  return text;
}

std::string formatted(std::string_view pattern, std::initializer_list<std::string_view> values) {
  return formatted(pattern, std::span(values.begin(), values.size()));
}

}  // namespace tirmo::messages

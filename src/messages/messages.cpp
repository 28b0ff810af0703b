#include "messages/messages.h"

#include <cstdarg>
#include <cstdio>

namespace tirmo::messages {

std::string programLine(std::string_view message) {
  std::string line = "tirmo: ";
  line.append(message);
  line.push_back('\n');
  return line;
}

std::string formatted(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

}  // namespace tirmo::messages

#include <iconv.h>

#include <cerrno>

#include "files/text_conversion.h"

namespace tirmo::files {

std::optional<std::string> convertedText(std::string_view text, const std::string& from,
                                         const std::string& to) {
  const iconv_t conversion = ::iconv_open(to.c_str(), from.c_str());
  if (conversion == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string converted;
  char buffer[256];
  // iconv takes its input through a pointer to non-const char, though it only reads it.
  char* in = const_cast<char*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    char* out = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t done = ::iconv(conversion, &in, &left, &out, &room);
    converted.append(buffer, static_cast<std::size_t>(out - buffer));
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // No character of from here (EILSEQ), or one cut short (EINVAL): the byte as it is.
      converted.push_back(*in);
      ++in;
      --left;
    }
  }
  ::iconv_close(conversion);
  return converted;
}

namespace {

std::optional<std::string> (*namesCharacterSetFrom)() = nullptr;

// Asked once, when the first name crosses.
const std::optional<std::string>& namesCharacterSet() {
  static const std::optional<std::string> characterSet =
      namesCharacterSetFrom != nullptr ? namesCharacterSetFrom() : std::nullopt;
  return characterSet;
}

}  // namespace

void takeNamesInCharacterSet(std::optional<std::string> (*characterSet)()) {
  namesCharacterSetFrom = characterSet;
}

std::string nameForSystem(const std::string& utf8) {
  const std::optional<std::string>& characterSet = namesCharacterSet();
  if (!characterSet) return utf8;
  return convertedText(utf8, "UTF-8", *characterSet).value_or(utf8);
}

std::string nameFromSystem(std::string_view bytes) {
  const std::optional<std::string>& characterSet = namesCharacterSet();
  if (!characterSet) return std::string(bytes);
  return convertedText(bytes, *characterSet, "UTF-8").value_or(std::string(bytes));
}

}  // namespace tirmo::files

// A file's name as the checker's report writes it, for any bytes a name may hold and any of the
// character sets a report is written in: it never carries a byte that moves the terminal or ends
// the line; as the place of a finding it is the name itself or its quoted form; and its quoted
// form, read back by a model of the shell's quoting written here from the shells' manuals (bash's
// '...', \' and $'...'; PowerShell's '...', '' and [char] values joined by +), is the name exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check/report_text.h"
#include "common/cp437.h"
#include "common/text_charset.h"
#include "encodings.h"
#include "fuzz_input.h"

namespace {

using tirmo::check::ReportText;
using tirmo::fuzz::check;

// ISO 8859-1, a locale's character set of one byte a character beside UTF-8 and ASCII.
class Latin1 final : public tirmo::common::TextCharset {
 public:
  Character read(std::string_view bytes) const override {
    const auto byte = static_cast<unsigned char>(bytes.front());
    if (byte >= 0x80 && byte < 0xA0) return {1, std::nullopt};
    return {1, char32_t{byte}};
  }
  std::optional<std::string> write(char32_t c) const override {
    if (c > 0xFF || (c >= 0x80 && c < 0xA0)) return std::nullopt;
    return std::string(1, static_cast<char>(c));
  }
};

bool octal(char c) {
  return c >= '0' && c <= '7';
}

// What bash makes of the word; nothing where it would read anything in it otherwise than as
// the letters of one word (a blank, an expansion, a glob, an unclosed quote).
std::optional<std::string> posixWordRead(std::string_view word) {
  std::string name;
  std::size_t at = 0;
  while (at < word.size()) {
    if (word.compare(at, 2, "$'") == 0) {
      at += 2;
      while (at < word.size() && word[at] != '\'') {
        if (word[at] != '\\') return std::nullopt;  // only escapes inside $'...'
        if (++at == word.size()) return std::nullopt;
        const std::string_view named = "abtnvfr";
        const std::string_view bytes = "\a\b\t\n\v\f\r";
        if (const auto letter = named.find(word[at]); letter != std::string_view::npos) {
          name += bytes[letter];
          ++at;
        } else if (word[at] == '\\' || word[at] == '\'') {
          name += word[at++];
        } else if (at + 2 < word.size() && octal(word[at]) && octal(word[at + 1]) &&
                   octal(word[at + 2])) {
          name += static_cast<char>((word[at] - '0') * 64 + (word[at + 1] - '0') * 8 +
                                    (word[at + 2] - '0'));
          at += 3;
        } else {
          return std::nullopt;
        }
      }
      if (at == word.size()) return std::nullopt;
      ++at;
    } else if (word[at] == '\'') {
      const std::size_t end = word.find('\'', at + 1);
      if (end == std::string_view::npos) return std::nullopt;
      name += word.substr(at + 1, end - at - 1);
      at = end + 1;
    } else if (word.compare(at, 2, "\\'") == 0) {
      name += '\'';
      at += 2;
    } else {
      const auto c = static_cast<unsigned char>(word[at]);
      const bool plain = c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') ||
                         std::string_view("%+,-./:@_").find(word[at]) != std::string_view::npos;
      if (!plain) return std::nullopt;
      name += word[at++];
    }
  }
  return name;
}

// What PowerShell makes of the word, for a name in UTF-8: a quoted string, or in brackets quoted
// strings and [char] values joined by +.
std::optional<std::string> powerShellWordRead(std::string_view word) {
  const bool joined = word.starts_with('(');
  if (joined) {
    if (!word.ends_with(')')) return std::nullopt;
    word = word.substr(1, word.size() - 2);
  }
  std::string name;
  std::size_t at = 0;
  bool first = true;
  while (at < word.size()) {
    if (!first) {
      if (!joined || word[at] != '+') return std::nullopt;
      ++at;
    }
    first = false;
    if (word.compare(at, 8, "[char]0x") == 0) {
      at += 8;
      const std::size_t end = word.find_first_not_of("0123456789ABCDEF", at);
      const std::string digits(word.substr(at, end - at));
      if (digits.empty()) return std::nullopt;
      tirmo::common::cp437::appendUtf8(name,
                                       static_cast<char32_t>(std::stoul(digits, nullptr, 16)));
      at = std::min(end, word.size());
    } else if (word[at] == '\'') {
      ++at;
      for (;;) {
        if (at == word.size()) return std::nullopt;
        char32_t c = 0;
        std::size_t length = tirmo::common::cp437::decodeUtf8(word.substr(at), c);
        if (length == 0) length = 1, c = static_cast<unsigned char>(word[at]);
        const bool quote = c == '\'' || (c >= 0x2018 && c <= 0x201B);
        if (quote) {
          if (word.compare(at + length, length, word.substr(at, length)) != 0) break;
          name += word.substr(at, length);
          at += 2 * length;
        } else {
          name += word.substr(at, length);
          at += length;
        }
      }
      if (word[at] != '\'') return std::nullopt;
      ++at;
    } else {
      return std::nullopt;
    }
  }
  return name;
}

bool movesNothing(std::string_view text, bool asciiOnly) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || (asciiOnly && byte >= 0x80)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tirmo::fuzz::FuzzInput input(data, size);
  const auto setting = input.take<std::uint8_t>();
  static const Latin1 latin1;
  const tirmo::common::TextCharset* charsets[] = {&tirmo::common::utf8Charset(),
                                                  &tirmo::common::asciiCharset(), &latin1};
  const tirmo::common::TextCharset& charset = *charsets[setting % 3];
  const bool powerShell = setting / 3 % 2 == 1;
  const std::string name(input.rest());
  const tirmo::check::OutputForm form{
      &charset, {}, powerShell ? tirmo::check::Shell::PowerShell : tirmo::check::Shell::Posix};
  const std::string word = tirmo::check::written(ReportText::word(name), form);
  const std::string place = tirmo::check::written(ReportText::place(name), form);

  check(movesNothing(word, &charset == &tirmo::common::asciiCharset()),
        "a name's word holds a byte the terminal acts on, or one the output lacks");
  check(place == word || place == name, "a name's place is neither the name nor its word");
  check(movesNothing(place, &charset == &tirmo::common::asciiCharset()),
        "a name's place holds a byte the terminal acts on, or one the output lacks");
  if (&charset == &tirmo::common::utf8Charset())
    check(tirmo::fuzz::validUtf8(word), "a name's word is no UTF-8 in a UTF-8 output");
  if (!powerShell) {
    check(posixWordRead(word) == name, "the shell reads a name's word as another name");
  } else if (&charset == &tirmo::common::utf8Charset() && tirmo::fuzz::validUtf8(name)) {
    check(powerShellWordRead(word) == name, "PowerShell reads a name's word as another name");
  }
  return 0;
}

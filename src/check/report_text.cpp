/*
 * Builds report texts as lists of typed pieces and turns them into output bytes in one last pass.
 * sentence and counted both go through filled, which splices whole pieces into a pattern, so a
 * file name set in a message is still a name when written reaches it. written walks the pieces and
 * hands each to the code for its kind, with the OutputForm giving character set and shell. Names
 * are read character by character, and shows decides which of those may appear as themselves.
 */
#include "check/report_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>

#include "common/cp437.h"
#include "messages/messages.h"

namespace tirmo::check {
namespace {

using common::TextCharset;

constexpr std::size_t kShownCharacters = 60;

// A character a terminal shows as a character: no control character (C0, DEL, C1), and none of
// the format characters that change how the text around them shows (the line and paragraph
// separators, the marks and overrides of the writing direction, the byte-order mark).
bool shows(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
  if (c == 0x2028 || c == 0x2029 || c == 0x200E || c == 0x200F || c == 0xFEFF) return false;
  if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return false;
  return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// The characters of a name as the output's character set reads them: each one's bytes, and its
// code point where it is one that shows.
struct NameCharacter {
  // A view into the name given to nameCharacters, good only while that name's bytes live.
  std::string_view bytes;
  std::optional<char32_t> shown;
};

std::vector<NameCharacter> nameCharacters(std::string_view name, const TextCharset& charset) {
  std::vector<NameCharacter> characters;
  while (!name.empty()) {
    const TextCharset::Character c = charset.read(name);
    // At least one byte is taken and never more than are left, so the loop ends whatever length
    // read reports, and substr and remove_prefix stay in range.
    const std::size_t length = std::min(std::max<std::size_t>(c.length, 1), name.size());
    const bool showing = c.codePoint && shows(*c.codePoint);
    characters.push_back({name.substr(0, length), showing ? c.codePoint : std::nullopt});
    name.remove_prefix(length);
  }
  return characters;
}

bool allShow(const std::vector<NameCharacter>& characters) {
  return std::all_of(characters.begin(), characters.end(),
                     [](const NameCharacter& c) { return c.shown.has_value(); });
}

// A character a POSIX shell reads as part of a plain word wherever it stands: letters, digits,
// a few marks, and the letters beyond ASCII other than the blanks among them.
bool plainInShell(char32_t c) {
  if (c >= 0x80) {
    return c != 0xA0 && c != 0x1680 && !(c >= 0x2000 && c <= 0x200B) && c != 0x202F &&
           c != 0x205F && c != 0x3000;
  }
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("%+,-./:@_").find(static_cast<char>(c)) != std::string_view::npos;
}

// A byte in $'...': the C escapes bash reads there, or three octal digits.
void appendEscapedByte(std::string& out, unsigned char byte) {
  // The two strings run in parallel: a byte's position in kNamed picks its letter in kLetters, so
  // tab, third in one, gives t, third in the other. Their order and length must match.
  static constexpr std::string_view kNamed = "\a\b\t\n\v\f\r";
  static constexpr std::string_view kLetters = "abtnvfr";
  if (const auto at = kNamed.find(static_cast<char>(byte)); at != std::string_view::npos) {
    out += '\\';
    out += kLetters[at];
    return;
  }
  if (byte == '\'' || byte == '\\') {
    out += '\\';
    out += static_cast<char>(byte);
    return;
  }
  char octal[5];
  // Three digits each time, the most bash reads after the backslash, so a digit that follows
  // cannot join the escape: byte 1 gives \001.
  std::snprintf(octal, sizeof octal, "\\%03o", byte);
  out += octal;
}

// Walks the characters with one quoting state and changes quotes only where the kind of character
// changes. The shell joins adjacent quoted pieces into one word: it's becomes 'it'\''s', and "a b"
// with a line feed after it becomes 'a b'$'\n'.
std::string posixWord(std::string_view name, const TextCharset& charset) {
  const std::vector<NameCharacter> characters = nameCharacters(name, charset);
  // all_of is true of no characters at all, so the empty name is kept out here; written bare, it
  // would vanish from the command. It leaves the function as '' instead.
  if (!name.empty() && std::all_of(characters.begin(), characters.end(), [](const auto& c) {
        return c.shown && plainInShell(*c.shown);
      })) {
    return std::string(name);
  }
  enum class Quoting { None, Single, Escaped } quoting = Quoting::None;
  std::string out;
  // Closes the open quotes before opening the wanted kind; asking for the kind already open adds
  // nothing, so a run shares one pair.
  const auto enter = [&](Quoting wanted) {
    if (quoting == wanted) return;
    if (quoting != Quoting::None) out += '\'';
    if (wanted == Quoting::Single) out += '\'';
    if (wanted == Quoting::Escaped) out += "$'";
    quoting = wanted;
  };
  for (const NameCharacter& c : characters) {
    if (c.shown && *c.shown == '\'') {
      enter(Quoting::None);
      out += "\\'";
    } else if (c.shown) {
      enter(Quoting::Single);
      out += c.bytes;
    } else {
      enter(Quoting::Escaped);
      for (const char byte : c.bytes)
        appendEscapedByte(out, static_cast<unsigned char>(byte));
    }
  }
  if (name.empty()) enter(Quoting::Single);
  enter(Quoting::None);
  return out;
}

// A name on Windows is UTF-8 but for a lone surrogate, which the file edge carries as the three
// bytes UTF-8 would give it (common/utf16.h).
std::optional<char32_t> loneSurrogate(std::string_view bytes) {
  if (bytes.size() < 3 || static_cast<unsigned char>(bytes[0]) != 0xED) return std::nullopt;
  const auto second = static_cast<unsigned char>(bytes[1]);
  const auto third = static_cast<unsigned char>(bytes[2]);
  if (second < 0xA0 || second > 0xBF || (third & 0xC0) != 0x80) return std::nullopt;
  // ED A0 80 gives 0xD000 | 0x800 | 0 = U+D800, and ED BF BF gives U+DFFF. A second byte below A0
  // belongs to an ordinary character, such as U+D7FF (ED 9F BF), and was turned away above.
  return static_cast<char32_t>(0xD000 | (second & 0x3F) << 6 | (third & 0x3F));
}

// PowerShell takes the typographic single quotes for quotes too; each is doubled in a quoted
// string.
bool quoteInPowerShell(char32_t c) {
  return c == '\'' || (c >= 0x2018 && c <= 0x201B);
}

// Collects quoted runs and [char] values as parts and joins them with +: a, a tab and b give
// ('a'+[char]0x0009+'b').
std::string powerShellWord(std::string_view name, const TextCharset& charset) {
  std::vector<std::string> parts;
  std::optional<std::string> quoted;
  bool joined = false;  // of [char] values: a word of its own needs parentheses then
  while (!name.empty()) {
    std::size_t length = 3;
    std::optional<char32_t> shown;
    auto value = static_cast<char32_t>(static_cast<unsigned char>(name.front()));
    // Tried before the charset, so that the three bytes stay one UTF-16 unit, such as
    // [char]0xD800, however the charset would read them.
    if (const auto surrogate = loneSurrogate(name)) {
      value = *surrogate;
    } else {
      const TextCharset::Character c = charset.read(name);
      length = std::min(std::max<std::size_t>(c.length, 1), name.size());
      if (c.codePoint) value = *c.codePoint;
      if (c.codePoint && shows(*c.codePoint)) shown = c.codePoint;
    }
    const std::string_view bytes = name.substr(0, length);
    if (shown) {
      if (!quoted) quoted.emplace();
      *quoted += bytes;
      // The same quote is repeated, not an ASCII one put beside it: ’ becomes ’’, which PowerShell
      // reads back as one.
      if (quoteInPowerShell(*shown)) *quoted += bytes;
    } else {
      if (quoted) parts.push_back("'" + *quoted + "'");
      quoted.reset();
      char code[16];
      std::snprintf(code, sizeof code, "[char]0x%04X", static_cast<unsigned>(value));
      parts.emplace_back(code);
      joined = true;
    }
    name.remove_prefix(length);
  }
  if (quoted) parts.push_back("'" + *quoted + "'");
  if (parts.empty()) return "''";
  // A quoted run is cut only by a [char] value, so without one there is exactly one part.
  if (!joined) return parts.front();
  std::string out = "(";
  for (std::size_t at = 0; at < parts.size(); ++at)
    out += (at == 0 ? "" : "+") + parts[at];
  return out + ")";
}

std::string word(std::string_view name, const OutputForm& form) {
  return form.shell == Shell::PowerShell ? powerShellWord(name, *form.charset)
                                         : posixWord(name, *form.charset);
}

std::string place(std::string_view name, const OutputForm& form) {
  // An empty name goes to word too, so that '' stands before the line number rather than nothing.
  if (!name.empty() && allShow(nameCharacters(name, *form.charset))) return std::string(name);
  return word(name, form);
}

struct Quotes {
  std::string open;
  std::string close;
};

Quotes quotes(const TextCharset& charset) {
  const auto open = charset.write(U'\u2018');
  const auto close = charset.write(U'\u2019');
  if (open && close) return {*open, *close};
  return {"'", "'"};
}

std::string fileText(std::string_view cp437, const TextCharset& charset) {
  const Quotes marks = quotes(charset);
  std::string out = marks.open;
  for (std::size_t at = 0; at < cp437.size() && at < kShownCharacters; ++at) {
    const auto byte = static_cast<unsigned char>(cp437[at]);
    if (byte == '"') {
      out += "\\x22";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += '^';
      // Flipping this bit gives the caret form: 0x0D becomes 0x4D, M, and 0x7F becomes 0x3F, so
      // DEL shows as ^?.
      out += static_cast<char>(byte ^ 0x40);
    } else if (const auto shown = charset.write(common::cp437::toCodePoint(byte))) {
      out += *shown;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  out += marks.close;
  if (cp437.size() > kShownCharacters) out += "...";
  return out;
}

std::string character(char32_t codePoint, const TextCharset& charset) {
  // Asked before the charset, which may well be able to write a control character that would then
  // act on the terminal.
  if (shows(codePoint)) {
    if (const auto shown = charset.write(codePoint)) {
      const Quotes marks = quotes(charset);
      return marks.open + *shown + marks.close;
    }
  }
  return codePointName(codePoint);
}

// Copies in the word for each numbered place with its pieces and their kinds unchanged. A part's
// place counts from 0, so {1} takes words[0].
ReportText filled(std::string_view pattern, std::span<const ReportText> words) {
  ReportText text;
  for (const messages::PatternPart& part : messages::patternParts(pattern, words.size()))
    text += part.place ? words[*part.place] : ReportText(part.text);
  return text;
}

}  // namespace

ReportText& ReportText::operator+=(const ReportText& more) {
  pieces_.insert(pieces_.end(), more.pieces_.begin(), more.pieces_.end());
  return *this;
}

ReportText sentence(std::string_view pattern, std::initializer_list<ReportText> words) {
  return filled(pattern, std::span(words.begin(), words.size()));
}

ReportText counted(std::size_t count, std::string_view pattern,
                   std::initializer_list<ReportText> words) {
  // The count goes in front and moves every word up one place: the file name that summary passes
  // as its first word answers to {2}.
  std::vector<ReportText> all{ReportText(std::to_string(count))};
  all.insert(all.end(), words.begin(), words.end());
  return filled(pattern, all);
}

std::string written(const ReportText& text, const OutputForm& form) {
  std::string out;
  for (const ReportText::Piece& piece : text.pieces()) {
    switch (piece.kind) {
      case ReportText::Kind::Message:
        out += form.message ? form.message(piece.bytes) : piece.bytes;
        break;
      case ReportText::Kind::FileText:
        out += fileText(piece.bytes, *form.charset);
        break;
      case ReportText::Kind::Character:
        out += character(piece.codePoint, *form.charset);
        break;
      case ReportText::Kind::NamedCharacter: {
        const std::string shown = character(piece.codePoint, *form.charset);
        const std::string name = codePointName(piece.codePoint);
        // character falls back to the bare code point name when it cannot show the character, so
        // equal texts mean that case and the name is written once; otherwise é gives ‘é’ (U+00E9).
        out += shown == name ? name : shown + " (" + name + ")";
        break;
      }
      case ReportText::Kind::Place:
        out += place(piece.bytes, form);
        break;
      case ReportText::Kind::Word:
        out += word(piece.bytes, form);
        break;
    }
  }
  return out;
}

std::string floatText(float value) {
  // Negative zero compares equal as well; %.9g would print it as -0.
  if (value == 0) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string codePointName(char32_t codePoint) {
  char name[16];
  // Pads to four digits and lets longer values run on: 0x41 gives U+0041, 0x1F600 gives U+1F600.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

}  // namespace tirmo::check

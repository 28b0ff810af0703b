// The texts of the checker's report, and the one place that writes them out. A report line is
// made of three kinds of text that stay apart until then: the program's own messages (UTF-8, in
// the user's language), the names of files (bytes, whatever the system allows in a name), and
// what the file holds (code page 437). Each is written as its kind needs in the output's
// character set: a message as the stream takes the program's texts; a name as the bytes it is,
// never transliterated, with what the output cannot show escaped as a shell writes it ($'\033');
// the file's characters as themselves where the character set has them, and escaped otherwise.
//
// Every sentence is written whole, as one pattern with numbered places ({1}, {2}...) for what it
// names (messages::patternParts), so that it is translated as a whole (messages::translated),
// with its words in the order another language needs.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_charset.h"

namespace tirmo::check {

class ReportText {
 public:
  enum class Kind {
    Message,         // the program's own text, UTF-8
    FileText,        // code page 437 bytes of the file, in quotes
    Character,       // one character of the file read as UTF-8, in quotes
    NamedCharacter,  // the same followed by its code point (U+XXXX) in brackets
    Place,           // a file's name as the place of a finding (FILE in FILE:LINE:)
    Word,            // a file's name as a word of a command to paste into the shell
  };
  struct Piece {
    Kind kind;
    std::string bytes;
    char32_t codePoint = 0;  // of a Character
  };

  ReportText() = default;
  ReportText(std::string_view message) : pieces_{{Kind::Message, std::string(message)}} {}
  ReportText(const char* message) : ReportText(std::string_view(message)) {}
  ReportText(const std::string& message) : ReportText(std::string_view(message)) {}

  static ReportText fileText(std::string_view cp437) {
    return ReportText(Piece{Kind::FileText, std::string(cp437)});
  }
  static ReportText character(char32_t codePoint) {
    return ReportText(Piece{Kind::Character, {}, codePoint});
  }
  static ReportText namedCharacter(char32_t codePoint) {
    return ReportText(Piece{Kind::NamedCharacter, {}, codePoint});
  }
  static ReportText place(std::string_view name) {
    return ReportText(Piece{Kind::Place, std::string(name)});
  }
  static ReportText word(std::string_view name) {
    return ReportText(Piece{Kind::Word, std::string(name)});
  }

  ReportText& operator+=(const ReportText& more);
  friend ReportText operator+(ReportText text, const ReportText& more) { return text += more; }
  const std::vector<Piece>& pieces() const { return pieces_; }

 private:
  explicit ReportText(Piece piece) : pieces_{std::move(piece)} {}
  std::vector<Piece> pieces_;
};

// The pattern with {1} filled by the first of the words, {2} by the second and so on.
ReportText sentence(std::string_view pattern, std::initializer_list<ReportText> words);

// The pattern chosen for the count (messages::translatedCount) with {1} filled by the count, {2}
// by the first of the words and so on.
ReportText counted(std::size_t count, std::string_view pattern,
                   std::initializer_list<ReportText> words = {});

// The shell a command of the report is for: a POSIX shell's (bash, dash), or Windows PowerShell's
// (5.1 and later).
enum class Shell { Posix, PowerShell };

// What the report is written into.
struct OutputForm {
  // The character set of the output.
  const common::TextCharset* charset = &common::utf8Charset();
  // A text of the program's own (UTF-8) as the output takes it; unchanged when empty.
  std::function<std::string(std::string_view)> message = {};
  Shell shell = Shell::Posix;
};

// The text as bytes of the output.
//
// A FileText shows each byte as its code page 437 character, between ‘ and ’ where the output has
// them, else between ' and '. Control characters show as ^M (CR), ^J (LF), ^Z (Ctrl-Z), ^I (tab)
// and so on, so that a line end kept inside a line can be seen; a character the output lacks as
// \xNN, its byte. Past 60 characters the text is cut and ends in "...". A double quote shows as
// \x22: a report line with two of them would read to an editor (vim's errorformat among them) as
// naming a file "between them", and jump there instead.
//
// A Character shows as itself in quotes, or as U+XXXX where the output lacks it or it is a
// control or format character; a NamedCharacter as itself in quotes and then (U+XXXX), or as
// U+XXXX alone.
//
// A Place is the name's bytes as they are where every character of it is one the output shows,
// so that an editor finds the file; otherwise it is written as a Word is, which no editor
// follows, but which shows the name exactly and can never move the cursor or end the line.
//
// A Word is the name quoted for the shell, as GNU ls --quoting-style=shell-escape quotes it: as
// it is when it holds nothing the shell would read otherwise, else in '...', and each run of
// characters the output cannot show (control bytes, bytes that are no character of the charset)
// in $'...' with its bytes as C escapes (\n, \t) or octal (\033). For PowerShell, in '...' (its
// quotes doubled), and characters it cannot show as [char] values joined to it.
std::string written(const ReportText& text, const OutputForm& form);

// A 32-bit float with the nine significant digits that tell every float apart, so that 25.07
// shows as the 25.0699997 it is stored as. A zero is 0 whatever its sign: the charges make no
// difference between them.
std::string floatText(float value);

// A code point as U+XXXX (at least four hexadecimal digits).
std::string codePointName(char32_t codePoint);

}  // namespace tirmo::check

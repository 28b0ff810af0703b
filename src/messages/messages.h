// The messages tirmo writes outside its screens (the help, the version, the command line's and
// the checker's reports, the lines before and after the picture), in the user's language through
// the C library's own gettext (on Windows, the Finnish catalogue built into the program). The
// screens are the DOS program's and stay Finnish whatever the language. Every message is written
// in English and translated from the catalogues; where there is none for the language, or no
// language is chosen, the English text is the message.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tirmo::messages {

// The language is chosen when the first message is wanted, as every GNU program chooses it, from
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG, and nothing else of the locale: numbers, letter case
// and the character set stay the C library's defaults, so the reader and the charges cannot change
// with the user's settings. The catalogues are looked for beside the program (bin/../share/locale,
// as installed and as built), or where they are installed when the program cannot tell where it
// is, and are taken only where no other user could have put or changed them
// (files::onlyTrustedUsersCanChange); else the messages are the English texts. The texts come in
// UTF-8 whatever the locale's character set, as every other text of the program does; the edge
// that writes them turns them into what the locale can show.

// The message in the chosen language; the English text itself where there is no translation.
// Marks its argument for the catalogue (xgettext --keyword=translated).
const char* translated(const char* message);

// The message for count in the chosen language, in the form the language gives that count (one
// or many in English, as the catalogue's Plural-Forms says in another); the English one or many
// where there is no translation. Marks both for the catalogue (xgettext
// --keyword=translatedCount:1,2).
const char* translatedCount(const char* one, const char* many, std::size_t count);

// The line the program writes on standard error for message: its name first, as every program's
// own lines there begin ("tirmo: "), and the line's end.
std::string programLine(std::string_view message);

// A message whose words stand around values, with its places filled in: {1} by the first value,
// {2} by the second and so on, so that a translation puts them in the order its language needs.
// A place no value fills, and every other character, stays as written: whatever a catalogue holds,
// filling it in never reads past the values given.
std::string formatted(std::string_view pattern, std::span<const std::string_view> values);
std::string formatted(std::string_view pattern, std::initializer_list<std::string_view> values);

// A pattern cut at its places, for a writer that fills them with more than text: each part is a
// stretch of the pattern's own text, or a place (0 for {1}) that one of count values fills.
struct PatternPart {
  std::string_view text;
  std::optional<std::size_t> place;
};
std::vector<PatternPart> patternParts(std::string_view pattern, std::size_t count);

}  // namespace tirmo::messages

// Texts of the file as the checker's report writes them for a terminal or a log, and the
// sentences of the report. Every sentence is written whole, as one pattern with numbered places
// ({1}, {2}...) for what it names (messages::formatted), so that it is translated as a whole
// (messages::translated), with its words in the order another language needs.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tirmo::check {

// A code page 437 text in quotes, each byte as its character: in UTF-8, between ‘ and ’, when the
// output takes UTF-8, otherwise between ' and ' with bytes above 127 as \xNN. Control characters
// show as ^M (CR), ^J (LF), ^Z (Ctrl-Z), ^I (tab) and so on, so that a line end kept inside a
// line can be seen. Past 60 characters the text is cut and ends in "...". A double quote shows as
// \x22: a report line with two of them would read to an editor (vim's errorformat among them)
// as naming a file "between them", and jump there instead.
std::string quoted(std::string_view cp437, bool utf8);

// A 32-bit float with the nine significant digits that tell every float apart, so that 25.07
// shows as the 25.0699997 it is stored as. A zero is 0 whatever its sign: the charges make no
// difference between them.
std::string floatText(float value);

// The pattern chosen for the count (messages::translatedCount) with {1} replaced by the count, {2}
// by the first of the words and so on (messages::formatted).
std::string counted(std::size_t count, std::string_view pattern,
                    std::initializer_list<std::string_view> words = {});

}  // namespace tirmo::check

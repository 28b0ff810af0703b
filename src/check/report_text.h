// Texts of the file as the checker's report writes them for a terminal or a log.
#pragma once

#include <string>
#include <string_view>

namespace tirmo::check {

// A code page 437 text in double quotes, each byte as its character: in UTF-8 when the output
// takes UTF-8, otherwise bytes above 127 as \xNN. Control characters show as ^M (CR), ^J (LF),
// ^Z (Ctrl-Z), ^I (tab) and so on, so that a line end kept inside a line can be seen. Past 60
// characters the text is cut and ends in "...".
std::string quoted(std::string_view cp437, bool utf8);

// A 32-bit float with the nine significant digits that tell every float apart, so that 25.07
// shows as the 25.0699997 it is stored as.
std::string floatText(float value);

}  // namespace tirmo::check

// The commands the report gives to repair a file, for the shell the user has: each a chain of
// steps, every step a rewrite of all the file's bytes. The file named is rewritten in place,
// through a link and keeping its mode, owner and other names, and only once every step has
// worked: until then the steps write into a directory of their own that the command removes
// whether or not they worked, so that a step that fails leaves the file as it was and nothing
// behind, and the command's status is the failure's. Standard input gets the steps as a filter to
// pass it through.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "check/report_text.h"

namespace tirmo::check {

enum class RepairStep {
  CrLfLineEnds,     // a LF alone ends its line with CR LF
  CrLfForLoneCr,    // a CR alone ends its line with CR LF
  NoCtrlZ,          // every Ctrl-Z byte taken out
  NoByteOrderMark,  // the first three bytes taken away: the byte-order mark
  Cp437FromUtf8,    // UTF-8 as code page 437; fails on a character code page 437 lacks
  Cp437LookAlikes,  // the same, with a look-alike (or ?) for a character it lacks
};

// The command that runs the steps on the file named, or for standard input ("-") the filter;
// nothing where the shell has no way to pass a file through a filter (PowerShell's pipes carry
// lines of text, not bytes): the report then says what to do in words.
std::optional<ReportText> repairCommand(const std::vector<RepairStep>& steps,
                                        std::string_view fileName, Shell shell);

}  // namespace tirmo::check

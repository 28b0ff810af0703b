// tirmo --check [FILE]: the tariff file checker. It reads the file through the program's own
// reader, listening to each step, so its verdict is the program's; then it reports every field
// with its line and the value stored, and every problem found with its line and a hint.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace tirmo::check {

// Checks file, or without one the file tirmo would read in the current directory (TIRMO.CFG in
// any letter case). The report goes to out, in UTF-8 when utf8 is set and otherwise in ASCII with
// other bytes as \xNN. A file that cannot be opened at all (missing, a directory, a device or
// pipe, unreadable) gets one line on err instead, and is never waited on.
// Returns the exit status: 0 when tirmo reads the file without failure, whatever it warns of;
// 1 when reading it fails, so that tirmo would show its screen that asks for the directory.
int checkTariffFile(const std::optional<std::string>& file, bool utf8, std::ostream& out,
                    std::ostream& err);

}  // namespace tirmo::check

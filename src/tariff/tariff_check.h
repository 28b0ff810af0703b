// tirmo --check: whether the program would read a tariff file, told without the terminal.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

namespace tirmo::tariff {

// Reads file, or the tariff file the program would read in the current directory, through the
// program's own reader, and tells on out that it reads or on err, in one line, why it does not.
// Returns the exit status: 0 when the program reads the file, 1 when it would fail.
int checkTariffFile(const std::optional<std::filesystem::path>& file, std::ostream& out,
                    std::ostream& err);

}  // namespace tirmo::tariff

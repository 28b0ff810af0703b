// Reading the tariffs: the tariff file of the current directory, read from its start at every
// cycle into the TariffTable.
#pragma once

#include <filesystem>
#include <optional>

#include "tariff/tariff_file.h"
#include "tariff/tariff_table.h"

namespace tirmo::tariff {

// Opens tirmo.cfg as file1 and fills table from it, one field at a time in the order of the file,
// each stored before the next line is read; file1 is left open. A failure (no file, a marker or
// value line missing, a number too large for its field) leaves the fields stored so far with
// their new values and the rest with their old ones.
void readTariffs(TariffTable& table, std::optional<TariffFile>& file1);

// The tariff file of the current directory as readTariffs finds it; none when there is none.
std::optional<std::filesystem::path> findTariffFile();

// Fills table from the open file as readTariffs does, with the same failures.
void readTariffs(TariffTable& table, TariffFile& file);

}  // namespace tirmo::tariff

// Reading the tariffs: the tariff file of the current directory, read from its start at every
// cycle into the TariffTable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tariff/tariff_file.h"
#include "tariff/tariff_table.h"

namespace tirmo::tariff {

// How a value line is stored: its number as a 32-bit float or as a 32-bit integer, or the whole
// line as text.
enum class FieldType { Float, Integer, Text };

// One group of the file: a marker line, a line whose first six bytes are exactly the marker, and
// the value lines right after it, which fill the fields of one name in the table.
struct TariffGroup {
  std::string_view marker;  // code page 437 bytes (0x84 is ä)
  std::string_view field;   // the field's name in the TariffTable
  int valueLines;
  FieldType type;
};

// The groups in the order they are read, each search starting after the previous group.
inline constexpr std::array<TariffGroup, 6> kTariffGroups = {{
    {"# vain", "perCallCharge", 1, FieldType::Float},
    {"# Paik", "perUnitCharge", 1, FieldType::Float},
    {"# ess\x84", "bandLabel", kBands, FieldType::Text},
    {"# r\x84\x84,", "ignoredValue", 1, FieldType::Integer},
    {"# Kauk", "bandFirstRate", kBands, FieldType::Float},
    {"# Muut", "bandLaterRate", kBands, FieldType::Float},
}};

// Told of each step of a read as it happens, with the byte offset in the file where each line
// read begins. The program's own reads tell no one; a checker of tariff files listens.
class ReadObserver {
 public:
  // The search for group's marker begins here.
  virtual void searchBegins(const TariffGroup& group, std::uint64_t offset) = 0;
  virtual void markerLine(const TariffGroup& group, std::uint64_t offset,
                          std::string_view line) = 0;
  // The next value line of group, read and about to be stored.
  virtual void valueLine(const TariffGroup& group, std::uint64_t offset, std::string_view line) = 0;

 protected:
  ~ReadObserver() = default;
};

// The path of the tariff file in the current directory: the capital name TIRMO.CFG when it
// exists, otherwise the entry whose name differs from it only in letter case. Fails with
// FileNotFound when there is none.
std::string findTariffFile();

// Opens tirmo.cfg as file1 and fills table from it, one field at a time in the order of the file,
// each stored before the next line is read; file1 is left open. A failure (no file, a marker or
// value line missing, a number too large for its field) leaves the fields stored so far with
// their new values and the rest with their old ones.
void readTariffs(TariffTable& table, std::optional<TariffFile>& file1);

// The same read from the file at path, telling observer of every step.
void readTariffs(const std::string& path, TariffTable& table, std::optional<TariffFile>& file1,
                 ReadObserver& observer);

}  // namespace tirmo::tariff

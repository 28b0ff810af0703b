// Reading the tariffs: the tariff file of the current directory, read from its start at every
// cycle into the TariffTable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "tariff/tariff_file.h"
#include "tariff/tariff_table.h"

namespace tirmo::tariff {

// How a value line is stored: its number as a 32-bit float or as a 32-bit integer, or the whole
// line as text.
enum class FieldType { Float, Integer, Text };

// The field of the TariffTable a group's value lines fill: one number, or the four of the bands.
using FieldPlace =
    std::variant<float TariffTable::*, std::array<float, kBands> TariffTable::*,
                 std::int32_t TariffTable::*, std::array<std::string, kBands> TariffTable::*>;

// One group of the file: a marker line, a line whose first six bytes are exactly the marker, and
// the value lines right after it, which fill one field of the table, or its four bands one a line.
struct TariffGroup {
  constexpr TariffGroup(std::string_view itsMarker, std::string_view itsField, FieldPlace itsPlace)
      : marker(itsMarker),
        field(itsField),
        place(itsPlace),
        valueLines(std::holds_alternative<float TariffTable::*>(itsPlace) ||
                           std::holds_alternative<std::int32_t TariffTable::*>(itsPlace)
                       ? 1
                       : kBands),
        type(std::holds_alternative<std::int32_t TariffTable::*>(itsPlace) ? FieldType::Integer
             : std::holds_alternative<std::array<std::string, kBands> TariffTable::*>(itsPlace)
                 ? FieldType::Text
                 : FieldType::Float) {}

  std::string_view marker;  // code page 437 bytes (0x84 is ä)
  std::string_view field;   // the field's name in the TariffTable
  FieldPlace place;
  int valueLines;
  FieldType type;
};

// The groups in the order they are read, each search starting after the previous group: the one
// place that ties a marker to the field it fills.
inline constexpr std::array<TariffGroup, 6> kTariffGroups = {{
    {"# vain", "perCallCharge", &TariffTable::perCallCharge},
    {"# Paik", "perUnitCharge", &TariffTable::perUnitCharge},
    {"# ess\x84", "bandLabel", &TariffTable::bandLabel},
    {"# r\x84\x84,", "ignoredValue", &TariffTable::ignoredValue},
    {"# Kauk", "bandFirstRate", &TariffTable::bandFirstRate},
    {"# Muut", "bandLaterRate", &TariffTable::bandLaterRate},
}};

// Whether a line as the reader reads it is group's marker line: the one rule, which the reader's
// search and a checker of tariff files both apply.
constexpr bool isMarkerLine(std::string_view line, const TariffGroup& group) {
  return line.starts_with(group.marker);
}

// Stores value line `value` (from 0) of group into its field: a number field gets parseNumber of
// the line, rounded to the field's type (a failure when too large for it); a label the whole line.
void storeValue(TariffTable& table, const TariffGroup& group, int value, std::string_view line);

// What value line `value` of group left in its field.
using StoredValue = std::variant<float, std::int32_t, std::string_view>;
StoredValue storedValue(const TariffTable& table, const TariffGroup& group, int value);

// Told of each step of a read as it happens, with the byte offsets in the file. Everything the
// reader decides that changes what is read is told here, so that a listener never needs to know
// the reader's rules. The program's own reads tell no one; a checker of tariff files listens.
class ReadObserver {
 public:
  // The search for group's marker begins at offset.
  virtual void searchBegins(const TariffGroup& group, std::uint64_t offset) = 0;
  // A line is about to be read whole from offset: a line the search compares with the marker,
  // the marker line, a value line. Lines the search passes over in bulk, which cannot begin with
  // the marker, are not told.
  virtual void lineBegins(std::uint64_t offset) = 0;
  // The line just read from offset stopped at its 255th character, and the next read begins at
  // next: past what the line's last character lets be passed over, or at that character again.
  virtual void lineCut(std::uint64_t offset, std::string_view line, std::uint64_t next) = 0;
  // The line just read from offset begins with group's marker: the search is over.
  virtual void markerLine(const TariffGroup& group, std::uint64_t offset,
                          std::string_view line) = 0;
  // The line just read from offset is value line `value` (from 0) of group, about to be stored.
  virtual void valueLine(const TariffGroup& group, int value, std::uint64_t offset,
                         std::string_view line) = 0;
  // That value line's value is now in its field.
  virtual void valueStored(const TariffGroup& group, int value) = 0;
  // The read is over, with the failure that ended it or none, at offset. ctrlZ: where the Ctrl-Z
  // stands that the reader took as the end of the file, when it came that far.
  virtual void readEnds(std::optional<common::FailureNumber> failure, std::uint64_t offset,
                        std::optional<std::uint64_t> ctrlZ) = 0;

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

// The same read from an open file at its start, telling observer of every step.
void readTariffs(TariffTable& table, TariffFile& file, ReadObserver& observer);

}  // namespace tirmo::tariff

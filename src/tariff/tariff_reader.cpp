// The tariff file is six groups, each a marker line and the value lines right after it. The
// reader only ever looks for the next group's marker, so every other line, before a marker or
// between groups, is free for comments; value lines are taken as they come, whatever they hold.
#include "tariff/tariff_reader.h"

#include <string>

#include "common/extended.h"
#include "common/failure.h"
#include "files/dos_names.h"
#include "tariff/parse_number.h"

namespace tirmo::tariff {
namespace {

constexpr std::string_view kFileName = "tirmo.cfg";

std::string raisedToCapitals(std::string_view name) {
  std::string raised(name);
  for (char& c : raised) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return raised;
}

// One handler for each kind of field place, as one overload set for std::visit.
template <typename... Handlers>
struct PlaceHandlers : Handlers... {
  using Handlers::operator()...;
};
template <typename... Handlers>
PlaceHandlers(Handlers...) -> PlaceHandlers<Handlers...>;

// The observer of the program's own reads: it hears nothing, and as its calls compile to nothing
// the program's read is the same code it would be without observers.
struct NoObserver {
  void searchBegins(const TariffGroup&, std::uint64_t) {}
  void lineBegins(std::uint64_t) {}
  void lineCut(std::uint64_t, std::string_view, std::uint64_t) {}
  void markerLine(const TariffGroup&, std::uint64_t, std::string_view) {}
  void valueLine(const TariffGroup&, int, std::uint64_t, std::string_view) {}
  void valueStored(const TariffGroup&, int) {}
};

template <typename Observer>
class LineReader {
 public:
  LineReader(TariffFile& file, Observer& observer) : file_(file), observer_(observer) {}

  // Reads up to and including the next line that begins with the group's marker. Lines that
  // cannot begin with it are passed over in bulk; every other line is read and compared.
  void skipPast(const TariffGroup& group) {
    observer_.searchBegins(group, file_.offset());
    do {
      skipLinesNotBeginningWith(file_, group.marker.front(), skipped_);
      read();
    } while (!isMarkerLine(line_, group));
    observer_.markerLine(group, start_, line_);
  }
  // The next line, as value line `value` of group.
  const std::string& valueLine(const TariffGroup& group, int value) {
    read();
    observer_.valueLine(group, value, start_, line_);
    return line_;
  }

 private:
  void read() {
    start_ = file_.offset();
    observer_.lineBegins(start_);
    if (readFileLine(file_, line_)) observer_.lineCut(start_, line_, file_.offset());
  }

  TariffFile& file_;
  Observer& observer_;
  std::string line_;
  std::uint64_t start_ = 0;
  SkipMemory skipped_;
};

template <typename Observer>
void readGroups(TariffTable& table, TariffFile& file, Observer& observer) {
  LineReader<Observer> lines(file, observer);
  for (const TariffGroup& group : kTariffGroups) {
    lines.skipPast(group);
    for (int value = 0; value < group.valueLines; ++value) {
      storeValue(table, group, value, lines.valueLine(group, value));
      observer.valueStored(group, value);
    }
  }
}

}  // namespace

// The file name is raised to capitals, as the old file system stored every name. Where names keep
// their case, that capital name is taken when it exists; otherwise the name that differs from it
// only in letter case, and of several such the first in byte order ("Tirmo.cfg" before
// "tirmo.cfg"), so that the file read never depends on the order of a directory listing.
std::string findTariffFile() {
  const auto found = files::findEntry(".", raisedToCapitals(kFileName));
  if (!found) common::fail(common::FailureNumber::FileNotFound);
  return files::joinPath(".", *found);
}

void readTariffs(TariffTable& table, std::optional<TariffFile>& file1) {
  file1.emplace(findTariffFile());
  NoObserver none;
  readGroups(table, *file1, none);
}

void readTariffs(TariffTable& table, TariffFile& file, ReadObserver& observer) {
  try {
    readGroups(table, file, observer);
  } catch (const common::RunTimeFailure& failure) {
    observer.readEnds(failure.number, file.offset(), file.ctrlZ());
    throw;
  }
  observer.readEnds(std::nullopt, file.offset(), file.ctrlZ());
}

void storeValue(TariffTable& table, const TariffGroup& group, int value, std::string_view line) {
  const auto band = static_cast<std::size_t>(value);
  std::visit(
      PlaceHandlers{
          [&](float TariffTable::*field) { table.*field = common::storeFloat(parseNumber(line)); },
          [&](std::array<float, kBands> TariffTable::*field) {
            (table.*field)[band] = common::storeFloat(parseNumber(line));
          },
          [&](std::int32_t TariffTable::*field) {
            table.*field = common::roundToInt32(parseNumber(line));
          },
          [&](std::array<std::string, kBands> TariffTable::*field) { (table.*field)[band] = line; },
      },
      group.place);
}

StoredValue storedValue(const TariffTable& table, const TariffGroup& group, int value) {
  const auto band = static_cast<std::size_t>(value);
  return std::visit(
      PlaceHandlers{
          [&](float TariffTable::*field) -> StoredValue { return table.*field; },
          [&](std::array<float, kBands> TariffTable::*field) -> StoredValue {
            return (table.*field)[band];
          },
          [&](std::int32_t TariffTable::*field) -> StoredValue { return table.*field; },
          [&](std::array<std::string, kBands> TariffTable::*field) -> StoredValue {
            return std::string_view((table.*field)[band]);
          },
      },
      group.place);
}

}  // namespace tirmo::tariff

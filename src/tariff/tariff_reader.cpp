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

// The observer of the program's own reads: it hears nothing, and as its calls compile to nothing
// the program's read is the same code it would be without observers.
struct NoObserver {
  void searchBegins(const TariffGroup&, std::uint64_t) {}
  void markerLine(const TariffGroup&, std::uint64_t, std::string_view) {}
  void valueLine(const TariffGroup&, std::uint64_t, std::string_view) {}
};

template <typename Observer>
class LineReader {
 public:
  LineReader(TariffFile& file, Observer& observer) : file_(file), observer_(observer) {}

  // Reads up to and including the next line that begins with the group's marker. Lines that
  // cannot begin with it are passed over in bulk; every other line is read and compared.
  void skipPast(const TariffGroup& group) {
    observer_.searchBegins(group, file_.offset());
    std::uint64_t start = 0;
    do {
      skipLinesNotBeginningWith(file_, group.marker.front());
      start = file_.offset();
      readFileLine(file_, line_);
    } while (!line_.starts_with(group.marker));
    observer_.markerLine(group, start, line_);
    group_ = &group;
  }
  // The next value line of the group last found.
  const std::string& text() {
    const std::uint64_t start = file_.offset();
    readFileLine(file_, line_);
    observer_.valueLine(*group_, start, line_);
    return line_;
  }
  common::Extended number() { return parseNumber(text()); }

 private:
  TariffFile& file_;
  Observer& observer_;
  const TariffGroup* group_ = nullptr;
  std::string line_;
};

template <typename Observer>
void readGroups(TariffTable& table, TariffFile& file, Observer& observer) {
  const auto& [perCall, perUnit, bandLabels, ignored, firstRates, laterRates] = kTariffGroups;
  LineReader<Observer> lines(file, observer);
  lines.skipPast(perCall);
  table.perCallCharge = common::storeFloat(lines.number());
  lines.skipPast(perUnit);
  table.perUnitCharge = common::storeFloat(lines.number());
  lines.skipPast(bandLabels);
  for (std::string& label : table.bandLabel)
    label = lines.text();
  lines.skipPast(ignored);
  table.ignoredValue = common::roundToInt32(lines.number());
  lines.skipPast(firstRates);
  for (float& rate : table.bandFirstRate)
    rate = common::storeFloat(lines.number());
  lines.skipPast(laterRates);
  for (float& rate : table.bandLaterRate)
    rate = common::storeFloat(lines.number());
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

void readTariffs(const std::string& path, TariffTable& table, std::optional<TariffFile>& file1,
                 ReadObserver& observer) {
  file1.emplace(path);
  readGroups(table, *file1, observer);
}

}  // namespace tirmo::tariff

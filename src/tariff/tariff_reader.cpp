// The tariff file is six groups, each a marker line and the value lines right after it. The
// reader only ever looks for the next group's marker, so every other line, before a marker or
// between groups, is free for comments; value lines are taken as they come, whatever they hold.
#include "tariff/tariff_reader.h"

#include <string>
#include <string_view>

#include "common/extended.h"
#include "common/failure.h"
#include "files/dos_names.h"
#include "tariff/parse_number.h"

namespace tirmo::tariff {
namespace {

constexpr std::string_view kFileName = "tirmo.cfg";

// The markers, as code page 437 bytes (0x84 is ä), in the order the groups are read. A line is a
// marker line when its first six bytes are exactly these.
constexpr std::string_view kPerCallMarker = "# vain";
constexpr std::string_view kPerUnitMarker = "# Paik";
constexpr std::string_view kBandLabelMarker = "# ess\x84";
constexpr std::string_view kIgnoredValueMarker = "# r\x84\x84,";
constexpr std::string_view kFirstRateMarker = "# Kauk";
constexpr std::string_view kLaterRateMarker = "# Muut";

std::string raisedToCapitals(std::string_view name) {
  std::string raised(name);
  for (char& c : raised) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return raised;
}

// The file name is raised to capitals, as the old file system stored every name. Where names keep
// their case, that capital name is taken when it exists; otherwise the name that differs from it
// only in letter case, and of several such the first in byte order ("Tirmo.cfg" before
// "tirmo.cfg"), so that the file read never depends on the order of a directory listing.
std::filesystem::path findTariffFile() {
  auto found = files::findEntry(".", raisedToCapitals(kFileName));
  if (!found) common::fail(common::FailureNumber::FileNotFound);
  return *found;
}

class LineReader {
 public:
  explicit LineReader(TariffFile& file) : file_(file) {}

  // Reads up to and including the next line that begins with marker.
  void skipPast(std::string_view marker) {
    do {
      readFileLine(file_, line_);
    } while (!line_.starts_with(marker));
  }
  const std::string& text() {
    readFileLine(file_, line_);
    return line_;
  }
  common::Extended number() { return parseNumber(text()); }

 private:
  TariffFile& file_;
  std::string line_;
};

}  // namespace

void readTariffs(TariffTable& table, std::optional<TariffFile>& file1) {
  file1.emplace(findTariffFile());
  LineReader lines(*file1);
  lines.skipPast(kPerCallMarker);
  table.perCallCharge = common::storeFloat(lines.number());
  lines.skipPast(kPerUnitMarker);
  table.perUnitCharge = common::storeFloat(lines.number());
  lines.skipPast(kBandLabelMarker);
  for (std::string& label : table.bandLabel)
    label = lines.text();
  lines.skipPast(kIgnoredValueMarker);
  table.ignoredValue = common::roundToInt32(lines.number());
  lines.skipPast(kFirstRateMarker);
  for (float& rate : table.bandFirstRate)
    rate = common::storeFloat(lines.number());
  lines.skipPast(kLaterRateMarker);
  for (float& rate : table.bandLaterRate)
    rate = common::storeFloat(lines.number());
}

}  // namespace tirmo::tariff

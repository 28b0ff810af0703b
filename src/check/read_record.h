// A read of a tariff file by the program's own reader, as the checker hears it: every step the
// reader tells, each placed on the line an editor shows it on, and the lines that look like the
// marker of a group, kept while that group's marker may still be missed. Everything kept is
// bounded by the groups, never by the size of the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/file_survey.h"
#include "common/failure.h"
#include "tariff/tariff_file.h"
#include "tariff/tariff_reader.h"
#include "tariff/tariff_table.h"

namespace tirmo::check {

// A place in the file: its offset, and its line and character there as an editor counts them.
struct Place {
  std::uint64_t offset = 0;
  LineNumber line = 1;
  int column = 1;
  bool atLineStart() const { return column == 1; }
};

// A line the reader read as a marker or value line.
struct ReadLine {
  Place at;
  std::string text;  // as the reader read it
  // Where the next read began when the line stopped at its 255th character.
  std::optional<Place> cutTo;
};

struct ValueStep {
  std::size_t group;  // index in tariff::kTariffGroups
  int value;          // which value line of the group, from 0
  ReadLine line;
  bool stored = false;  // false when its value was too large for its field
};

struct Search {
  std::size_t group;
  Place from;
  std::optional<ReadLine> marker;  // none when the file ended first
};

// A line that begins, after blanks or tabs, with a number sign and looks like a group's marker.
struct LookAlike {
  Place at;
  std::string text;  // its first 255 bytes
};

struct ReadRecord {
  std::vector<Search> searches;
  std::vector<ValueStep> values;
  std::optional<common::FailureNumber> failure;
  Place end;                        // where the reader stood when it finished or failed
  std::optional<Place> ctrlZ;       // the Ctrl-Z the reader took as the end of the file
  std::optional<Place> unreadFrom;  // where a read error of the medium stopped the survey
  tariff::TariffTable table;
  // For each group: the last line like its marker before its search began, and the first few
  // from there on (its marker line among them, when found).
  std::array<std::optional<LookAlike>, tariff::kTariffGroups.size()> lastBefore;
  std::array<std::vector<LookAlike>, tariff::kTariffGroups.size()> fromSearch;
};

// How many lines like a marker are kept from where its search begins.
inline constexpr std::size_t kLookAlikesKept = 3;

// Hears the reader's steps and, through the file's tee, the bytes it takes, which it hands to
// the survey: one pass over the file gives both.
class ReadListener final : public tariff::ReadObserver,
                           public tariff::TakenBytes,
                           public HashLines {
 public:
  explicit ReadListener(ReadRecord& record) : record_(record), survey_(*this) {}

  const FileSurvey& survey() const { return survey_; }
  FileSurvey& survey() { return survey_; }
  Place here() const { return {survey_.offset(), survey_.line(), survey_.column()}; }

  void searchBegins(const tariff::TariffGroup& group, std::uint64_t offset) override;
  void lineBegins(std::uint64_t offset) override;
  void lineCut(std::uint64_t offset, std::string_view line, std::uint64_t next) override;
  void markerLine(const tariff::TariffGroup& group, std::uint64_t offset,
                  std::string_view line) override;
  void valueLine(const tariff::TariffGroup& group, int value, std::uint64_t offset,
                 std::string_view line) override;
  void valueStored(const tariff::TariffGroup& group, int value) override;
  void readEnds(std::optional<common::FailureNumber> failure, std::uint64_t offset,
                std::optional<std::uint64_t> ctrlZ) override;

  void taken(std::string_view bytes) override { survey_.add(bytes); }
  void hashLine(LineNumber line, int column, std::uint64_t offset, std::string_view text) override;

 private:
  ReadRecord& record_;
  FileSurvey survey_;
  Place lineStart_;             // of the line being read
  std::optional<Place> cutTo_;  // of the line just read
  bool readingValues_ = false;
  std::array<bool, tariff::kTariffGroups.size()> searched_{};
};

// Reads the whole file: the reader's read with every step heard, then the rest of the bytes,
// past a Ctrl-Z too, for the survey. Nothing of the file is kept but what record holds.
void readRecorded(tariff::TariffFile& file, ReadRecord& record, ReadListener& listener);

// The index of a group in tariff::kTariffGroups.
std::size_t indexOf(const tariff::TariffGroup& group);

}  // namespace tirmo::check

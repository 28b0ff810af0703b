/*
 * Records a tariff file in one pass, setting the reader's steps beside the position the survey has
 * reached in the bytes teed to it. The reader's callbacks place each step with here() and not by
 * the offsets passed in, so the tee must be set before the read begins. Later calls complete the
 * entry appended last: markerLine the search, valueStored the value.
 */
#include "check/read_record.h"

#include "check/marker_likeness.h"

namespace tirmo::check {

using tariff::kTariffGroups;
using tariff::TariffGroup;

std::size_t indexOf(const TariffGroup& group) {
  // The index comes from the address, so group must be an element of kTariffGroups itself, not a
  // copy.
  return static_cast<std::size_t>(&group - kTariffGroups.data());
}

void ReadListener::searchBegins(const TariffGroup& group, std::uint64_t) {
  const std::size_t index = indexOf(group);
  record_.searches.push_back({index, here(), std::nullopt});
  // From here on hashLine adds to this group's fromSearch and leaves its lastBefore as it stands.
  searched_[index] = true;
  readingValues_ = false;
}

void ReadListener::lineBegins(std::uint64_t) {
  lineStart_ = here();
  // Without this, a cut in an earlier line would be recorded for this one too.
  cutTo_.reset();
}

void ReadListener::lineCut(std::uint64_t, std::string_view, std::uint64_t) {
  cutTo_ = here();
}

void ReadListener::markerLine(const TariffGroup&, std::uint64_t, std::string_view line) {
  record_.searches.back().marker = ReadLine{lineStart_, std::string(line), cutTo_};
  readingValues_ = true;
}

void ReadListener::valueLine(const TariffGroup& group, int value, std::uint64_t,
                             std::string_view line) {
  record_.values.push_back({indexOf(group), value, {lineStart_, std::string(line), cutTo_}});
}

void ReadListener::valueStored(const TariffGroup&, int) {
  record_.values.back().stored = true;
}

void ReadListener::readEnds(std::optional<common::FailureNumber> failure, std::uint64_t,
                            std::optional<std::uint64_t>) {
  record_.failure = failure;
  record_.end = here();
  readingValues_ = false;
}

// A value line the reader is reading is told of through the reader; the lines the survey sees
// otherwise are kept for the groups whose marker they look like.
void ReadListener::hashLine(LineNumber line, int column, std::uint64_t offset,
                            std::string_view text) {
  if (readingValues_ && offset == lineStart_.offset) return;
  const Place at{offset, line, column};
  for (std::size_t group = 0; group < kTariffGroups.size(); ++group) {
    if (likeness(text, kTariffGroups[group]) == Likeness::None) continue;
    if (!searched_[group]) {
      // Each match replaces the one before, so the last remains; fromSearch keeps the first three
      // and drops a fourth.
      record_.lastBefore[group] = LookAlike{at, std::string(text)};
    } else if (record_.fromSearch[group].size() < kLookAlikesKept) {
      record_.fromSearch[group].push_back({at, std::string(text)});
    }
  }
}

namespace {

void takeTheRest(tariff::TariffFile& file) {
  for (auto bytes = file.lookahead(); !bytes.empty(); bytes = file.lookahead())
    file.take(bytes.size());
}

}  // namespace

void readRecorded(tariff::TariffFile& file, ReadRecord& record, ReadListener& listener) {
  file.teeTo(&listener);
  try {
    tariff::readTariffs(record.table, file, listener);
  } catch (const common::RunTimeFailure&) {
    // Heard through readEnds.
  }
  // Runs after a failed read as well, so that the survey gets the bytes the reader left.
  try {
    takeTheRest(file);
    if (file.ctrlZ()) {
      // Noted before the byte is taken, while here() still stands at the Ctrl-Z.
      record.ctrlZ = listener.here();
      file.passCtrlZ();
      file.take(1);
      listener.survey().lookFromHere();
      takeTheRest(file);
    }
  } catch (const common::RunTimeFailure&) {
    record.unreadFrom = listener.here();
  }
  listener.survey().finish();
  file.teeTo(nullptr);
}

}  // namespace tirmo::check

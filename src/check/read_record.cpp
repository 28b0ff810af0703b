#include "check/read_record.h"

#include "check/report_text.h"

namespace tirmo::check {
namespace {

using tariff::TariffGroup;

std::size_t indexOf(const TariffGroup& group) {
  return static_cast<std::size_t>(&group - tariff::kTariffGroups.data());
}

class StepRecorder final : public tariff::ReadObserver {
 public:
  explicit StepRecorder(std::vector<ReadStep>& steps) : steps_(steps) {}

  void searchBegins(const TariffGroup& group, std::uint64_t offset) override {
    steps_.push_back({ReadStep::Kind::SearchBegins, indexOf(group), 0, offset, {}});
  }
  void markerLine(const TariffGroup& group, std::uint64_t offset, std::string_view line) override {
    steps_.push_back({ReadStep::Kind::MarkerLine, indexOf(group), 0, offset, std::string(line)});
    nextValue_ = 0;
  }
  void valueLine(const TariffGroup& group, std::uint64_t offset, std::string_view line) override {
    steps_.push_back(
        {ReadStep::Kind::ValueLine, indexOf(group), nextValue_++, offset, std::string(line)});
  }

 private:
  std::vector<ReadStep>& steps_;
  int nextValue_ = 0;
};

}  // namespace

ReadRecord readRecorded(const std::string& path) {
  ReadRecord record;
  StepRecorder recorder(record.steps);
  std::optional<tariff::TariffFile> file1;
  try {
    tariff::readTariffs(path, record.table, file1, recorder);
  } catch (const common::RunTimeFailure& failure) {
    record.failure = failure.number;
    // A number too large for its field fails at its store, after its line was read.
    if (failure.number == common::FailureNumber::Overflow) record.steps.back().stored = false;
  }
  record.opened = file1.has_value();
  if (file1) record.end = file1->offset();
  return record;
}

std::string storedNumber(const tariff::TariffTable& table, std::size_t group, int value) {
  const auto band = static_cast<std::size_t>(value);
  // The fields by their group's place in kTariffGroups; group 2 holds the labels.
  switch (group) {
    case 0:
      return floatText(table.perCallCharge);
    case 1:
      return floatText(table.perUnitCharge);
    case 3:
      return std::to_string(table.ignoredValue);
    case 4:
      return floatText(table.bandFirstRate[band]);
    default:
      return floatText(table.bandLaterRate[band]);
  }
}

std::string fieldName(std::size_t group, int value) {
  const TariffGroup& at = tariff::kTariffGroups[group];
  std::string name(at.field);
  // Appended piece by piece: GCC 12 optimising warns (-Wrestrict) on "[" + std::string.
  if (at.valueLines > 1) {
    name += '[';
    name += std::to_string(value + 1);
    name += ']';
  }
  return name;
}

}  // namespace tirmo::check

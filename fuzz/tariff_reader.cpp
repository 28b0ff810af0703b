// The whole tariff reader on any file: the bytes are written as tirmo.cfg of a private directory
// and read by readTariffs, as every cycle reads them. A read either fills every field of the table
// or fails with one of the reader's own failures (the file ended early, a number too large for its
// field); either way the fields are stored in the order of the file, so the fields a failed read
// changed are always the first ones.
//
// A file of plain lines (each ended by CR LF, none longer than 254 bytes, no other CR, LF or
// Ctrl-Z) is also read by a model of the six groups over the exact model's numbers: the reader
// stores the same values bit for bit, and fails where the model does, with the same failure.
#include "tariff/tariff_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "fuzz_input.h"
#include "private_tariff_file.h"
#include "support/exact_model.h"

namespace {

namespace exact = tirmo::testing::exact;
using tirmo::common::FailureNumber;
using tirmo::fuzz::check;
using tirmo::tariff::TariffTable;

// A value no read can store: the reader stores only finite numbers and labels up to 255 bytes.
constexpr float kUnread = std::numeric_limits<float>::quiet_NaN();
const std::string kUnreadLabel(256, '?');

TariffTable unreadTable() {
  TariffTable table;
  table.perCallCharge = table.perUnitCharge = kUnread;
  table.bandLabel.fill(kUnreadLabel);
  table.bandFirstRate.fill(kUnread);
  table.bandLaterRate.fill(kUnread);
  return table;
}

// Which fields a read stored, in the order the file gives them. ignoredValue has no unread value
// of its own; it is stored between the labels and the first rates, so its place in the order is
// known from theirs.
std::array<bool, 14> storedFields(const TariffTable& table) {
  std::array<bool, 14> stored{};
  std::size_t i = 0;
  stored[i++] = !std::isnan(table.perCallCharge);
  stored[i++] = !std::isnan(table.perUnitCharge);
  for (const std::string& label : table.bandLabel) {
    check(label == kUnreadLabel || label.size() <= 255, "a band label longer than 255 bytes");
    stored[i++] = label != kUnreadLabel;
  }
  for (float rate : table.bandFirstRate)
    stored[i++] = !std::isnan(rate);
  for (float rate : table.bandLaterRate)
    stored[i++] = !std::isnan(rate);
  return stored;
}

// The lines of a file of plain lines, or none for any other file.
std::optional<std::vector<std::string_view>> plainLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos || end > 254) return std::nullopt;
    const std::string_view line = bytes.substr(0, end);
    if (line.find_first_of("\r\n\x1a") != std::string_view::npos) return std::nullopt;
    lines.push_back(line);
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

// The six groups read from plain lines by the exact model: the table, or the failure where the
// model stops, with the fields up to there stored.
class ModelRead {
 public:
  explicit ModelRead(const std::vector<std::string_view>& lines) : lines_(lines) {}

  std::optional<FailureNumber> read(TariffTable& table) {
    try {
      skipPast("# vain");
      table.perCallCharge = number();
      skipPast("# Paik");
      table.perUnitCharge = number();
      skipPast("# ess\x84");
      for (std::string& label : table.bandLabel)
        label = next();
      skipPast("# r\x84\x84,");
      const auto ignored = exact::toInt32(exact::parseNumber(next()));
      if (!ignored) return FailureNumber::Overflow;
      table.ignoredValue = *ignored;
      skipPast("# Kauk");
      for (float& rate : table.bandFirstRate)
        rate = number();
      skipPast("# Muut");
      for (float& rate : table.bandLaterRate)
        rate = number();
    } catch (const FailureNumber& failure) {
      return failure;
    }
    return std::nullopt;
  }

 private:
  std::string_view next() {
    if (at_ == lines_.size()) throw FailureNumber::InputPastEnd;
    return lines_[at_++];
  }
  void skipPast(std::string_view marker) {
    while (!next().starts_with(marker)) {
    }
  }
  float number() {
    const auto stored = exact::toFloat(exact::parseNumber(next()));
    if (!stored) throw FailureNumber::Overflow;
    return *stored;
  }

  const std::vector<std::string_view>& lines_;
  std::size_t at_ = 0;
};

bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameTables(const TariffTable& a, const TariffTable& b) {
  auto same = [](const auto& x, const auto& y) {
    return std::equal(x.begin(), x.end(), y.begin(), sameBits);
  };
  return sameBits(a.perCallCharge, b.perCallCharge) && sameBits(a.perUnitCharge, b.perUnitCharge) &&
         a.bandLabel == b.bandLabel && a.ignoredValue == b.ignoredValue &&
         same(a.bandFirstRate, b.bandFirstRate) && same(a.bandLaterRate, b.bandLaterRate);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tirmo::fuzz::writeTariffFile({reinterpret_cast<const char*>(data), size});
  TariffTable table = unreadTable();
  std::optional<tirmo::tariff::TariffFile> file1;
  std::optional<FailureNumber> failure;
  const tirmo::fuzz::InPrivateDirectory inside;
  try {
    tirmo::tariff::readTariffs(table, file1);
  } catch (const tirmo::common::RunTimeFailure& raised) {
    check(raised.number == FailureNumber::InputPastEnd || raised.number == FailureNumber::Overflow,
          "the reader failed with a failure that is not its own");
    failure = raised.number;
  }
  const bool failed = failure.has_value();
  check(file1.has_value(), "the tariff file is not left open");
  const auto stored = storedFields(table);
  for (std::size_t i = 1; i < stored.size(); ++i)
    check(stored[i - 1] || !stored[i], "a field stored before the fields the file gives first");
  check(failed || stored.back(), "a read that did not fail left a field unread");

  if (const auto lines = plainLines({reinterpret_cast<const char*>(data), size})) {
    TariffTable modelled = unreadTable();
    check(ModelRead(*lines).read(modelled) == failure, "the reader fails otherwise than the model");
    check(sameTables(table, modelled), "the reader stores other values than the model");
  }
  return 0;
}

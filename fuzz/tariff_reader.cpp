// The whole tariff reader on any file: the bytes are written as tirmo.cfg of a private directory
// and read by readTariffs, as every cycle reads them. A read either fills every field of the table
// or fails with one of the reader's own failures (the file ended early, a number too large for its
// field); either way the fields are stored in the order of the file, so the fields a failed read
// changed are always the first ones.
#include "tariff/tariff_reader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "common/failure.h"
#include "fuzz_input.h"
#include "private_tariff_file.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tirmo::fuzz::writeTariffFile({reinterpret_cast<const char*>(data), size});
  TariffTable table = unreadTable();
  std::optional<tirmo::tariff::TariffFile> file1;
  bool failed = false;
  const tirmo::fuzz::InPrivateDirectory inside;
  try {
    tirmo::tariff::readTariffs(table, file1);
  } catch (const tirmo::common::RunTimeFailure& failure) {
    using tirmo::common::FailureNumber;
    check(
        failure.number == FailureNumber::InputPastEnd || failure.number == FailureNumber::Overflow,
        "the reader failed with a failure that is not its own");
    failed = true;
  }
  check(file1.has_value(), "the tariff file is not left open");
  const auto stored = storedFields(table);
  for (std::size_t i = 1; i < stored.size(); ++i)
    check(stored[i - 1] || !stored[i], "a field stored before the fields the file gives first");
  check(failed || stored.back(), "a read that did not fail left a field unread");
  return 0;
}

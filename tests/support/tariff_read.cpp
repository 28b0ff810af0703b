/*
 * Reads tariffs and turns a RunTimeFailure into its number, while the table and file 1 stay as the
 * read left them.
 */
#include "support/tariff_read.h"

#include "support/temp_dir.h"
#include "tariff/tariff_reader.h"

namespace tirmo::testing {

std::optional<common::FailureNumber> CycleReads::read() {
  try {
    tariff::readTariffs(table, file1);
    return std::nullopt;
  } catch (const common::RunTimeFailure& failure) {
    return failure.number;
  }
}

TariffFileRead readTariffFile(std::string_view bytes, const tariff::TariffTable& before) {
  // Declared before reads and so destroyed after it: file 1 is let go before the directory is
  // removed.
  TempDir directory;
  directory.write("TIRMO.CFG", bytes);
  CycleReads reads{.table = before, .file1 = {}};
  const auto failure = reads.read();
  return {failure, reads.table, reads.file1.has_value()};
}

}  // namespace tirmo::testing

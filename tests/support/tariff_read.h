// Tariff files read as the program reads them, in a temporary directory, with the failure of a
// read caught and kept rather than thrown.
#pragma once

#include <optional>
#include <string_view>

#include "common/failure.h"
#include "tariff/tariff_file.h"
#include "tariff/tariff_table.h"

namespace tirmo::testing {

// The reads of one cycle after another in the current directory: the table and file 1 live on
// from one read to the next, as the program's do.
struct CycleReads {
  tariff::TariffTable table;
  std::optional<tariff::TariffFile> file1;

  // readTariffs; its failure, if any.
  std::optional<common::FailureNumber> read();
};

struct TariffFileRead {
  std::optional<common::FailureNumber> failure;
  tariff::TariffTable table;  // the fields as the read left them
  bool leftOpen = false;      // file 1 is still open after the read
};

// bytes written as TIRMO.CFG into a fresh temporary directory and read once, over a table that
// holds `before`.
TariffFileRead readTariffFile(std::string_view bytes, const tariff::TariffTable& before = {});

}  // namespace tirmo::testing

// A read of a tariff file by the program's own reader, with every step it took kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/failure.h"
#include "tariff/tariff_reader.h"
#include "tariff/tariff_table.h"

namespace tirmo::check {

struct ReadStep {
  enum class Kind { SearchBegins, MarkerLine, ValueLine };
  Kind kind;
  std::size_t group;     // index in tariff::kTariffGroups
  int value;             // which value line of the group, from 0; 0 for the other steps
  std::uint64_t offset;  // in the file, where the step's line begins or its search starts
  std::string line;      // the line as the reader read it; empty for a search
  bool stored = true;    // for a value line: false when its value was too large for its field
};

struct ReadRecord {
  bool opened = false;
  std::optional<common::FailureNumber> failure;
  tariff::TariffTable table;
  std::vector<ReadStep> steps;
  std::uint64_t end = 0;  // where the reader stood when it finished or failed
};

// Reads the file at path as the program reads tirmo.cfg, keeping every step.
ReadRecord readRecorded(const std::string& path);

// The value stored from a number group's value line: a float with the digits that tell it apart,
// ignoredValue as its integer.
std::string storedNumber(const tariff::TariffTable& table, std::size_t group, int value);

// The name of a field as the table calls it: "perCallCharge", "bandLabel[2]".
std::string fieldName(std::size_t group, int value);

}  // namespace tirmo::check

// The tariff file checker on any file: its verdict is the program's own, so it is 0 exactly when
// readTariffs reads the same file without failure; it always reports, never on the error stream
// for a file that opens, and its report is UTF-8 or, when asked for, ASCII.
#include "check/tariff_check.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "common/failure.h"
#include "encodings.h"
#include "fuzz_input.h"
#include "private_tariff_file.h"
#include "tariff/tariff_reader.h"

namespace {

using tirmo::fuzz::check;

bool programReads() {
  tirmo::tariff::TariffTable table;
  std::optional<tirmo::tariff::TariffFile> file1;
  try {
    tirmo::tariff::readTariffs(table, file1);
  } catch (const tirmo::common::RunTimeFailure&) {
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tirmo::fuzz::FuzzInput input(data, size);
  const auto setting = input.take<std::uint8_t>();
  const bool utf8 = setting % 2 == 1;
  const bool named = setting / 2 % 2 == 1;  // the file named, or the current directory's
  const std::string path = tirmo::fuzz::writeTariffFile(input.rest());
  const tirmo::fuzz::InPrivateDirectory inside;
  std::ostringstream out;
  std::ostringstream err;
  const int status = tirmo::check::checkTariffFiles(
      named ? std::vector{path} : std::vector<std::string>{}, {.utf8 = utf8}, out, err);
  check(status == (programReads() ? 0 : 1), "the checker's verdict is not the program's");
  check(!out.str().empty() && err.str().empty(), "the checker reported nothing, or as an error");
  if (!(utf8 ? tirmo::fuzz::validUtf8(out.str()) : tirmo::fuzz::ascii(out.str()))) {
    std::fprintf(stderr, "%s", out.str().c_str());
    tirmo::fuzz::violated("the report is not valid UTF-8, or not ASCII where that was asked for");
  }
  return 0;
}

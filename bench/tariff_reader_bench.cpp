// How fast readTariffs gets through the comment lines before its markers, by the size of the
// file: the rate in bytes per second should stay the same from small files to large ones.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/cp437.h"
#include "tariff/tariff_reader.h"

namespace {

namespace fs = std::filesystem;

// The directory of the generated files: TIRMO_BENCH_DIR when it is set, so that a script can set
// other tools to work on the same files and removes them itself; otherwise a temporary directory
// of this run's own.
class BenchDirectory {
 public:
  BenchDirectory() {
    if (const char* given = std::getenv("TIRMO_BENCH_DIR")) {
      path_ = given;
      return;
    }
    std::string pattern = (fs::temp_directory_path() / "tirmo-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    owned_ = true;
  }
  ~BenchDirectory() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    if (owned_) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool owned_ = false;
};

// The groups every generated file ends with, after its comments.
const std::string& tariffGroups() {
  static const std::string groups = tirmo::common::cp437::fromUtf8(
      "# vain kerran puhelua kohden\r\n25\r\n"
      "# Paikallispuhelun yksikköhinta\r\n23\r\n"
      "# essä: aikavyöhykkeet\r\n1 = arkisin klo 8-17\r\n2 = arkisin klo 17-22\r\n"
      "3 = arkisin klo 22-8\r\n4 = lauantaisin ja pyhäpäivisin\r\n"
      "# rää, varattu luku\r\n0\r\n"
      "# Kaukopuhelun alkuhinnat\r\n95\r\n70\r\n45\r\n45\r\n"
      "# Muut yksiköt\r\n80\r\n60\r\n38.5\r\n38.5\r\n");
  return groups;
}

// A directory holding TIRMO.CFG of the given size: comment lines of 20 to 99 characters, then the
// six groups. It is written once and kept for every later run with that size.
fs::path directoryWithFileOf(std::size_t bytes) {
  static const BenchDirectory base;
  const fs::path directory = base.path() / std::to_string(bytes);
  const fs::path file = directory / "TIRMO.CFG";
  if (fs::exists(file) && fs::file_size(file) == bytes) return directory;
  fs::create_directories(directory);
  const std::string comment = tirmo::common::cp437::fromUtf8(
      "; Selitysrivi, jonka lukija ohittaa: hinnat ovat penneinä, ja väliin mahtuu mitä tahansa "
      "tekstiä ja numeroita.");
  std::string text;
  text.reserve(bytes);
  for (std::size_t length = 20; text.size() + 101 + tariffGroups().size() <= bytes;
       length = length == 99 ? 20 : length + 1) {
    text.append(comment, 0, length).append("\r\n");
  }
  text.append(bytes - text.size() - tariffGroups().size() - 2, ';').append("\r\n");
  text += tariffGroups();
  std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(bytes));
  return directory;
}

void readTariffsThroughComments(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  fs::current_path(directoryWithFileOf(bytes));
  tirmo::tariff::TariffTable table;
  for (auto _ : state) {
    std::optional<tirmo::tariff::TariffFile> file1;
    tirmo::tariff::readTariffs(table, file1);
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(readTariffsThroughComments)
    ->RangeMultiplier(10)
    ->Range(10'000, 100'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// How fast readTariffs gets through the lines before its markers, by the shape of those lines and
// the size of the file: the rate in bytes per second should stay the same from small files to
// large ones, whatever the lines are like. The tariff file checker reads the same files, the
// reader's read and its survey of every byte in one pass, and should stay within half the
// reader's rate.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "check/tariff_check.h"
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

// The lines that fill a file before its groups.
enum class Shape {
  Comments,    // comment lines of 20 to 99 characters
  EmptyLines,  // CR LF alone, the most lines a megabyte can hold
  Lines250,    // lines of 250 characters, just under the line limit
  Lines4000,   // lines of 4000 characters, each cut 16 times by the limit
  LfLines,     // comment lines ended by a LF alone, as a Linux editor saves them: to the reader
               // they are one line, cut at every 255th character
};

// The shapes as the benchmark names end in them, before the size; scripts/run-benchmarks reads
// them so.
constexpr std::pair<Shape, const char*> kShapes[] = {
    {Shape::Comments, "comments"},  {Shape::EmptyLines, "empty_lines"},
    {Shape::Lines250, "lines_250"}, {Shape::Lines4000, "lines_4000"},
    {Shape::LfLines, "lf_lines"},
};

// The next line of the filler of a file of the shape, without its line end; number counts lines.
std::string_view fillerLine(Shape shape, std::size_t number) {
  static const std::string comment = tirmo::common::cp437::fromUtf8(
      "; Selitysrivi, jonka lukija ohittaa: hinnat ovat penneinä, ja väliin mahtuu mitä tahansa "
      "tekstiä ja numeroita.");
  static const std::string long4000 = [] {
    std::string text;
    while (text.size() < 4000)
      text += comment;
    return text.substr(0, 4000);
  }();
  switch (shape) {
    case Shape::Comments:
    case Shape::LfLines:
      return std::string_view(comment).substr(0, 20 + number % 80);
    case Shape::EmptyLines:
      return {};
    case Shape::Lines250:
      return std::string_view(long4000).substr(0, 250);
    case Shape::Lines4000:
      return long4000;
  }
  return {};
}

// A directory holding TIRMO.CFG of the given shape and size: filler lines, then the six groups.
// It is written once and kept for every later run with that shape and size.
fs::path directoryWithFileOf(Shape shape, const char* name, std::size_t bytes) {
  static const BenchDirectory base;
  const fs::path directory = base.path() / name / std::to_string(bytes);
  const fs::path file = directory / "TIRMO.CFG";
  if (fs::exists(file) && fs::file_size(file) == bytes) return directory;
  fs::create_directories(directory);
  std::string text;
  text.reserve(bytes);
  for (std::size_t number = 0;; ++number) {
    const std::string_view line = fillerLine(shape, number);
    if (text.size() + line.size() + 4 + tariffGroups().size() > bytes) break;
    text.append(line).append(shape == Shape::LfLines ? "\n" : "\r\n");
  }
  text.append(bytes - text.size() - tariffGroups().size() - 2, ';').append("\r\n");
  text += tariffGroups();
  std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(bytes));
  return directory;
}

void readTariffsThrough(benchmark::State& state, Shape shape, const char* name) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  fs::current_path(directoryWithFileOf(shape, name, bytes));
  tirmo::tariff::TariffTable table;
  for (auto _ : state) {
    std::optional<tirmo::tariff::TariffFile> file1;
    tirmo::tariff::readTariffs(table, file1);
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The whole check of the file, its report written to nowhere.
void checkTariffsThrough(benchmark::State& state, Shape shape, const char* name) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  fs::current_path(directoryWithFileOf(shape, name, bytes));
  tirmo::check::ReportOutput report;
  for (auto _ : state) {
    report.text.clear();
    benchmark::DoNotOptimize(tirmo::check::checkTariffFiles({}, {}, report, report));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

int main(int argc, char** argv) {
  using Run = void (*)(benchmark::State&, Shape, const char*);
  for (const auto& [run, kind] :
       {std::pair<Run, const char*>{readTariffsThrough, "readTariffsThrough/"},
        std::pair<Run, const char*>{checkTariffsThrough, "checkTariffsThrough/"}}) {
    for (const auto& [shape, name] : kShapes) {
      benchmark::RegisterBenchmark((std::string(kind) + name).c_str(), run, shape, name)
          ->RangeMultiplier(10)
          ->Range(1'000'000, 100'000'000)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

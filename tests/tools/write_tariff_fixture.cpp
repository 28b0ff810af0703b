// Writes the tests' tariff file (support/tariff_fixture.h) to the path given, for the tests that
// run outside these programs: the web page's in a browser (tests/web) open it as a user would.
#include <cstdio>
#include <string>

#include "support/tariff_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write_tariff_fixture FILE\n", stderr);
    return 2;
  }
  const std::string bytes = tirmo::testing::TariffFixture{}.bytes();
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) return 1;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written ? 0 : 1;
}

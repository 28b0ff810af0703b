// The checker's report on files of every kind of name a file system allows, run as the user runs
// it, in a UTF-8 locale and in the C locale: each name shown as the bytes it is, or escaped where
// the locale cannot show it, every finding on one line of its own that begins with the name, and
// the repair the report gives, pasted into bash as it stands, repairing exactly that file, in
// place, and leaving nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/tariff_fixture.h"
#include "support/temp_dir.h"

namespace tirmo::check {
namespace {

namespace fs = std::filesystem;
using testing::linesOf;
using testing::runProcess;

struct NameCase {
  const char* what;
  std::string name;
  std::string utf8Place;  // the FILE of FILE:LINE: in a UTF-8 locale
  std::string cPlace;     // and in the C locale
};

// The names GNU ls quotes, and those a terminal would act on.
const std::vector<NameCase> kNames = {
    {"plain", "hinnat.cfg", "hinnat.cfg", "hinnat.cfg"},
    {"a dash first", "-hinnat.cfg", "-hinnat.cfg", "-hinnat.cfg"},
    {"a blank", "hinnat 2.cfg", "hinnat 2.cfg", "hinnat 2.cfg"},
    {"a quote", "it's.cfg", "it's.cfg", "it's.cfg"},
    {"the shell's own", "$(touch x);`y`*.cfg", "$(touch x);`y`*.cfg", "$(touch x);`y`*.cfg"},
    {"a backslash", "a\\b.cfg", "a\\b.cfg", "a\\b.cfg"},
    {"UTF-8 letters", "hinnat-työ.cfg", "hinnat-työ.cfg", "'hinnat-ty'$'\\303\\266''.cfg'"},
    {"a Latin-1 letter", "\xE4.cfg", "$'\\344''.cfg'", "$'\\344''.cfg'"},
    {"a tab", "a\tb.cfg", "'a'$'\\t''b.cfg'", "'a'$'\\t''b.cfg'"},
    {"a newline", "a\nb.cfg: warning", "'a'$'\\n''b.cfg: warning'", "'a'$'\\n''b.cfg: warning'"},
    {"a CR", "a\rb.cfg", "'a'$'\\r''b.cfg'", "'a'$'\\r''b.cfg'"},
    {"a title sequence",
     "a\x1B]0;x\x07"
     "b.cfg",
     "'a'$'\\033'']0;x'$'\\a''b.cfg'", "'a'$'\\033'']0;x'$'\\a''b.cfg'"},
    {"bold", "a\x1B[1mb.cfg", "'a'$'\\033''[1mb.cfg'", "'a'$'\\033''[1mb.cfg'"},
    {"a control byte",
     "a\x01"
     "b.cfg",
     "'a'$'\\001''b.cfg'", "'a'$'\\001''b.cfg'"},
    {"DEL",
     "a\x7F"
     "b.cfg",
     "'a'$'\\177''b.cfg'", "'a'$'\\177''b.cfg'"},
    {"a C1 control in UTF-8",
     "a\xC2\x85"
     "b.cfg",
     "'a'$'\\302\\205''b.cfg'", "'a'$'\\302\\205''b.cfg'"},
    {"a right-to-left override",
     "a\xE2\x80\xAE"
     "gfc.b",
     "'a'$'\\342\\200\\256''gfc.b'", "'a'$'\\342\\200\\256''gfc.b'"},
};

// A tariff file whose lines end in a CR alone: tirmo reads it, and the report gives a repair.
std::string crOnly() {
  std::string bytes = testing::TariffFixture{}.bytes();
  std::string out;
  for (const char c : bytes) {
    if (c != '\n') out += c;
  }
  return out;
}

std::string crLf(const std::string& crOnlyBytes) {
  std::string out;
  for (const char c : crOnlyBytes) {
    out += c;
    if (c == '\r') out += '\n';
  }
  return out;
}

std::vector<std::string> entries(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool shownAsText(const std::string& output, bool utf8) {
  return std::none_of(output.begin(), output.end(), [&](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\n') || byte == 0x7F || (!utf8 && byte >= 0x80);
  });
}

TEST(CheckNames, EveryNameShownExactlyAndItsRepairRepairsIt) {
  const std::string broken = crOnly();
  for (const char* locale : {"C.UTF-8", "C"}) {
    const bool utf8 = std::string_view(locale) != "C";
    for (const NameCase& c : kNames) {
      SCOPED_TRACE(std::string(c.what) + " in " + locale);
      testing::TempDir directory;
      fs::create_directory("tmp");
      fs::create_directory("here");
      const fs::path here = directory.path() / "here";
      // Beside it a file whose name the other would become if it were transliterated.
      directory.write("here/a.cfg", broken);
      directory.write("here/" + c.name, broken);
      fs::permissions(here / c.name,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
      const std::vector<std::string> environment = {
          std::string("LC_ALL=") + locale, "PATH=/usr/bin:/bin",
          "TMPDIR=" + (directory.path() / "tmp").string()};
      std::vector<std::string> command = testing::programCommand();
      command.insert(command.end(), {"--check", "--", c.name});
      const fs::path before = fs::current_path();
      fs::current_path(here);
      const testing::ProcessResult result = runProcess(command, environment);
      EXPECT_EQ(result.status, 0) << result.output << result.errors;
      EXPECT_EQ(result.errors, "");
      EXPECT_TRUE(shownAsText(result.output, utf8)) << result.output;
      const std::string place = utf8 ? c.utf8Place : c.cPlace;
      std::string repair;
      for (const std::string& line : linesOf(result.output)) {
        EXPECT_EQ(line.rfind(place + ":", 0), 0U) << line;
        if (const auto at = line.find("for example: "); at != std::string::npos)
          repair = line.substr(at + 13);
      }
      ASSERT_NE(repair, "") << result.output;
      const testing::ProcessResult pasted = runProcess({"bash", "-c", repair}, environment);
      fs::current_path(before);
      EXPECT_EQ(pasted.status, 0) << repair << "\n" << pasted.errors;
      EXPECT_EQ(directory.read("here/" + c.name), crLf(broken)) << repair;
      EXPECT_EQ(directory.read("here/a.cfg"), broken) << repair;
      std::vector<std::string> names{"a.cfg", c.name};
      std::sort(names.begin(), names.end());
      EXPECT_EQ(entries(here), names) << repair;
      EXPECT_TRUE(fs::is_empty(directory.path() / "tmp")) << repair;
      EXPECT_EQ(fs::status(here / c.name).permissions(),
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
  }
}

}  // namespace
}  // namespace tirmo::check

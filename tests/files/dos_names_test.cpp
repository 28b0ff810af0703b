// File names matched without regard to letter case, on real directories.
#include "files/dos_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "support/temp_dir.h"

namespace tirmo::testing {
namespace {

namespace fs = std::filesystem;

TEST(DosNames, SameNameIgnoringCaseFoldsLettersOnly) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"FONT.DAT", "font.dat", true},
      {"Tirmo.Cfg", "tIRMO.cFG", true},
      {"", "", true},
      {"ä", "Ä", true},
      {"ö", "Ö", true},
      {"å", "Å", true},
      {"é", "É", true},
      {"þ", "Þ", true},
      {"×", "÷", false},  // the multiplication sign has no small form
      {"a", "ab", false},
      {"ab", "a", false},
      {"a", "", false},
      {"ä", "a", false},
      {"1_-.", "1_-.", true},
      {"[", "{", false},
      {"@", "`", false},
      {"\xC4", "\xE4", false},  // lone bytes, not UTF-8: compared as they are
      {"\xFF", "\xFF", true},
      {"\xC3", "\xC3\x84", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.a << "\" and \"" << c.b << '"');
    EXPECT_EQ(files::sameNameIgnoringCase(c.a, c.b), c.same);
    EXPECT_EQ(files::sameNameIgnoringCase(c.b, c.a), c.same);
  }
}

// What findEntry gives: the name of the entry found, or "-" for nothing.
std::string found(const fs::path& directory, std::string_view name) {
  return files::findEntry(utf8(directory), name).value_or("-");
}

TEST(DosNames, FindEntryPrefersTheExactNameThenTheFirstInByteOrder) {
  const struct {
    std::vector<std::string> entries;
    const char* name;
    const char* found;
  } cases[] = {
      {{"font.dat"}, "font.dat", "font.dat"},
      {{"font.dat"}, "FONT.DAT", "font.dat"},
      {{"FONT.DAT"}, "Font.Dat", "FONT.DAT"},
      {{"Font.dat", "FONT.DAT", "font.dat"}, "font.dat", "font.dat"},
      {{"Font.dat", "FONT.DAT", "font.dat"}, "Font.dat", "Font.dat"},
      {{"Font.dat", "FONT.DAT", "font.dat"}, "fONT.DAT", "FONT.DAT"},
      {{"font.dat", "Font.dat"}, "FONT.DAT", "Font.dat"},
      {{"font.dat", "FONT.DAT", "Font.dat"}, "FONT.DAT", "FONT.DAT"},
      {{"FONT.DAT"}, "FONT.DAT", "FONT.DAT"},
      {{"hinnat ä.cfg"}, "HINNAT Ä.CFG", "hinnat ä.cfg"},
      {{"ÄÖ"}, "äö", "ÄÖ"},
      {{"sub/"}, "SUB", "sub"},
      {{"font.dat"}, "font.da", "-"},
      {{"font.dat"}, "font.dat.", "-"},
      {{"font.dat"}, "a.com", "-"},
      {{}, "font.dat", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.name << " among " << ::testing::PrintToString(c.entries));
    TempDir dir;
    for (const std::string& entry : c.entries) {
      if (entry.back() == '/') {
        fs::create_directory(dir.path() / pathOf(entry.substr(0, entry.size() - 1)));
      } else {
        dir.write(entry, "x");
      }
    }
    // A file system that folds case (Windows') holds one entry for names that differ in case
    // alone: the rows about choosing among them are for one that keeps them apart.
    if (files::entryNames(".").size() < c.entries.size()) continue;
    EXPECT_EQ(found(dir.path(), c.name), c.found);
    EXPECT_EQ(found(".", c.name), c.found) << "from the current directory";
  }
}

TEST(DosNames, FindEntryInAMissingDirectoryFindsNothing) {
  TempDir dir;
  EXPECT_EQ(files::findEntry(utf8(dir.path() / "missing"), "x"), std::nullopt);
}

TEST(DosNames, ResolvePathMatchesComponentByComponent) {
  TempDir dir;
  for (const char* name : {"Data/Sub/Tirmo.cfg", "Data/data.txt", "data/x", "Ä/ö.cfg"}) {
    dir.write(name, "x");
  }
  // Where the file system folds case, data/x went into Data.
  const bool keepsCase = fs::exists(dir.path() / "data") && !fs::exists(dir.path() / "Data/x");
  // The test directory from the root, as the directory question names a path.
  const std::string fromRoot = "/" + utf8(dir.path().relative_path());
  const struct {
    std::string path;
    std::optional<std::string> found;  // relative to the test directory
  } cases[] = {
      {"Data/Sub/Tirmo.cfg", "Data/Sub/Tirmo.cfg"},
      {"data/x", keepsCase ? "data/x" : "Data/x"},
      {"DATA/SUB/TIRMO.CFG", "Data/Sub/Tirmo.cfg"},
      {"dATA/sub/tirmo.cfg", "Data/Sub/Tirmo.cfg"},
      {"DATA/DATA.TXT", "Data/data.txt"},
      {"ä/Ö.CFG", "Ä/ö.cfg"},
      {"Data/./Sub", "Data/Sub"},
      {"Data//Sub/", "Data/Sub"},
      {"Data/Sub/../SUB", "Data/Sub"},
      {"dATA/missing", std::nullopt},
      {"missing/Sub", std::nullopt},
      {fromRoot + "/DATA/SUB", "Data/Sub"},
      {fromRoot + "/missing", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto resolved = files::resolvePath(c.path);
    if (!c.found) {
      EXPECT_EQ(resolved, std::nullopt);
      continue;
    }
    ASSERT_TRUE(resolved.has_value());
    // A path from the root of the current drive takes the test directory's drive.
    const fs::path resolvedPath = pathOf(*resolved);
    const fs::path absolute = resolvedPath.is_absolute() ? resolvedPath : dir.path() / resolvedPath;
    EXPECT_TRUE(fs::exists(absolute));
    EXPECT_EQ(absolute.lexically_normal(), (dir.path() / pathOf(*c.found)).lexically_normal());
  }
}

}  // namespace
}  // namespace tirmo::testing

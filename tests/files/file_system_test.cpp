// The platform's file operations on real directories, as every implementation must do them: what
// stands at a path, renaming without replacing, the current directory, whole files read, and the
// private files, each failing with the program's own failures and never with the system's.
#include "files/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/failure.h"
#include "files/input_file.h"
#include "files/private_directory.h"
#include "support/temp_dir.h"

namespace tirmo::testing {
namespace {

namespace fs = std::filesystem;
using common::FailureNumber;
using namespace std::string_literals;

// The failure the operation fails with; nothing when it does not fail.
std::optional<FailureNumber> failureOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const common::RunTimeFailure& failure) {
    return failure.number;
  }
  return std::nullopt;
}

// A directory with one of each kind of entry, the current one while it lives.
struct Entries : TempDir {
  Entries() {
    write("file", "bytes\0\x1A after"s);
    fs::create_directory(path() / "dir");
    fs::create_symlink("file", path() / "link");
    fs::create_symlink("missing", path() / "dangling");
    fs::create_symlink("/dev/null", path() / "device");
    EXPECT_EQ(::mkfifo((path() / "fifo").c_str(), 0600), 0);
  }
};

TEST(FileSystem, TellsWhatStandsAtAPath) {
  Entries entries;
  const struct {
    const char* path;
    bool exists;
    files::EntryKind kind;
    std::optional<std::string> content;  // as readWholeFile gives it
  } cases[] = {
      {"file", true, files::EntryKind::RegularFile, "bytes\0\x1A after"s},
      {"dir", true, files::EntryKind::Directory, std::nullopt},
      {"link", true, files::EntryKind::RegularFile, "bytes\0\x1A after"s},
      {"dangling", true, files::EntryKind::Unreachable, std::nullopt},
      {"device", true, files::EntryKind::Other, std::nullopt},
      {"fifo", true, files::EntryKind::Other, std::nullopt},
      {"missing", false, files::EntryKind::Unreachable, std::nullopt},
      {"file/below", false, files::EntryKind::Unreachable, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(files::entryExists(c.path), c.exists);
    EXPECT_EQ(files::entryKind(c.path), c.kind);
    EXPECT_EQ(files::readWholeFile(c.path), c.content);
  }
  EXPECT_EQ(files::readRefusal("file"), std::nullopt);
}

TEST(FileSystem, ListsTheNamesOfADirectoryWithoutItselfAndItsParent) {
  Entries entries;
  std::vector<std::string> names = files::entryNames(".");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dangling", "device", "dir", "fifo", "file", "link"}));
  EXPECT_TRUE(files::entryNames("dir").empty());
  EXPECT_TRUE(files::entryNames("missing").empty());
  EXPECT_TRUE(files::entryNames("file").empty());
}

TEST(FileSystem, RenamesOnlyWhereNothingStandsAtTheNewName) {
  const struct {
    const char* from;
    const char* to;
    bool renamed;
  } cases[] = {
      {"file", "new", true},     {"dir", "new", true},        {"dangling", "new", true},
      {"file", "link", false},   {"file", "dangling", false}, {"file", "dir", false},
      {"missing", "new", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    Entries entries;
    const auto before = fs::symlink_status(c.to).type();
    EXPECT_EQ(files::renameWithoutReplacing(c.from, c.to), c.renamed);
    EXPECT_EQ(fs::exists(fs::symlink_status(c.from)),
              !c.renamed && std::string(c.from) != "missing");
    if (!c.renamed) {
      EXPECT_EQ(fs::symlink_status(c.to).type(), before);
    }
  }
}

TEST(FileSystem, ChangesToADirectoryAndStaysWhereItIsOtherwise) {
  Entries entries;
  const fs::path base = fs::current_path();
  EXPECT_EQ(files::currentDirectory(), base.string());
  for (const char* path : {"file", "missing", "fifo", "dangling"}) {
    EXPECT_FALSE(files::changeDirectory(path)) << path;
    EXPECT_EQ(fs::current_path(), base) << path;
  }
  EXPECT_TRUE(files::changeDirectory("dir"));
  EXPECT_EQ(files::currentDirectory(), (base / "dir").string());
  EXPECT_TRUE(files::changeDirectory(".."));
  EXPECT_EQ(fs::current_path(), base);
}

// A current directory that has been removed has no path the system can tell: that is the
// program's failure, not an exception of the system's.
TEST(FileSystem, ACurrentDirectoryThatIsGoneFailsWithPathAccess) {
  TempDir directory;
  fs::create_directory("gone");
  ASSERT_TRUE(files::changeDirectory("gone"));
  fs::remove(directory.path() / "gone");
  EXPECT_EQ(failureOf([] { files::currentDirectory(); }), FailureNumber::PathAccess);
  fs::current_path(directory.path());
}

TEST(FileSystem, PrivateFilesFailWithTheProgramsFailures) {
  Entries entries;
  const std::string here = fs::current_path().string();
  const struct {
    const char* what;
    std::function<void()> operation;
    std::optional<FailureNumber> failure;
  } cases[] = {
      {"a directory in a missing root", [&] { files::PrivateDirectory(here + "/missing"); },
       FailureNumber::FileNotFound},
      {"a directory in a file", [&] { files::PrivateDirectory(here + "/file"); },
       FailureNumber::FileNotFound},
      {"a directory in a directory", [&] { files::PrivateDirectory(here + "/dir"); }, std::nullopt},
      {"a write through a link", [] { files::writeFile("link", "x"); }, FailureNumber::PathAccess},
      {"a write into a missing directory", [] { files::writeFile("missing/x", "x"); },
       FailureNumber::FileNotFound},
      {"a write over a directory", [] { files::writeFile("dir", "x"); }, FailureNumber::PathAccess},
      {"a write of a new file", [] { files::writeFile("new", "x"); }, std::nullopt},
      {"removing a missing file", [] { files::removeFile("missing"); },
       FailureNumber::FileNotFound},
      {"removing a directory", [] { files::removeFile("dir"); }, FailureNumber::PathAccess},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf(c.operation), c.failure) << c.what;
  }
  EXPECT_EQ(fs::symlink_status("link").type(), fs::file_type::symlink);
  EXPECT_EQ(files::readWholeFile("file"), "bytes\0\x1A after"s);
}

}  // namespace
}  // namespace tirmo::testing

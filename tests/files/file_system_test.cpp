// The platform's file operations on real directories, as every implementation must do them: what
// stands at a path, renaming without replacing, the current directory, whole files read, and the
// private files, each failing with the program's own failures and never with the system's.
#include "files/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// A file that opens but whose bytes cannot be read is a read error of the medium, not a missing
// file: Linux fails the first read of /proc/self/mem (address 0, never mapped) with EIO, as a
// failing disk fails a read.
TEST(FileSystem, WholeFileReadErrorIsADeviceError) {
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem to fail a read";
  EXPECT_EQ(failureOf([] { files::readWholeFile("/proc/self/mem"); }), FailureNumber::DeviceError);
}

// A regular file ends where it ended when it was opened: what is written to it meanwhile is not
// read, so that one that grows all the while still ends.
TEST(FileSystem, FileReadToTheSizeItHadWhenOpened) {
  TempDir directory;
  directory.write("growing", "first");
  files::InputFile file("growing");
  std::ofstream(directory.path() / "growing", std::ios::app) << " and more";
  char buffer[64];
  std::string read;
  while (const std::size_t count = file.read(buffer, sizeof buffer))
    read.append(buffer, count);
  EXPECT_EQ(read, "first");
}

TEST(FileSystem, ListsTheNamesOfADirectoryWithoutItselfAndItsParent) {
  Entries entries;
  std::vector<std::string> names = files::entryNames(".");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dangling", "device", "dir", "fifo", "file", "link"}));
  EXPECT_TRUE(files::entryNames("dir").empty());
  EXPECT_TRUE(files::entryNames("missing").empty());
  EXPECT_TRUE(files::entryNames("file").empty());
  // Whether the listing is whole: an empty directory's is, a missing one's or a file's is not.
  for (const auto& [path, whole] :
       {std::pair{".", true}, {"dir", true}, {"missing", false}, {"file", false}}) {
    bool listed = !whole;
    files::entryNames(path, &listed);
    EXPECT_EQ(listed, whole) << path;
  }
}

TEST(FileSystem, ChangesToADirectoryAndStaysWhereItIsOtherwise) {
  Entries entries;
  const fs::path base = fs::current_path();
  for (const char* path : {"file", "missing", "fifo", "dangling"}) {
    EXPECT_FALSE(files::changeDirectory(path)) << path;
    EXPECT_EQ(fs::current_path(), base) << path;
  }
  EXPECT_TRUE(files::changeDirectory("dir"));
  EXPECT_EQ(fs::current_path(), base / "dir");
  EXPECT_TRUE(files::changeDirectory(".."));
  EXPECT_EQ(fs::current_path(), base);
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

// A signal that ends the program runs no destructor; its handler removes the private directory
// that lives at that moment, with the files named in it, and nothing once it is gone.
TEST(PrivateDirectory, TheAbruptEndRemovesTheOneThatLives) {
  TempDir root;
  std::string path;
  {
    files::PrivateDirectory directory(root.path().string());
    path = directory.path();
    files::writeFile(directory.file("TIRMOCFG.BAT"), "@echo off\r\ncd\\x");
    files::removeLivePrivateDirectory();
    EXPECT_FALSE(fs::exists(path));
  }
  files::PrivateDirectory later(root.path().string());
  { files::PrivateDirectory gone(root.path().string()); }
  files::removeLivePrivateDirectory();
  EXPECT_TRUE(fs::exists(later.path())) << "only the one made last, while it lives";
}

}  // namespace
}  // namespace tirmo::testing

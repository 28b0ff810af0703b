// Whether a file could have been put or changed by another user, on real directories below the
// build folder: each row a tree of directories and files with their modes, and a path in it.
#include "files/trusted_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/program_tree.h"
#include "support/temp_dir.h"  // newDirectory

namespace tirmo::testing {
namespace {

namespace fs = std::filesystem;

enum class Kind { Directory, File, Fifo, Link };

struct Entry {
  const char* path;  // below the row's tree
  Kind kind;
  mode_t mode = 0;      // 0: 0755 for a directory, 0644 for a file
  const char* to = "";  // a link's target
};

struct TrustCase {
  const char* name;
  std::vector<Entry> entries;
  const char* path;  // below the tree, or absolute where it begins with "/"
  bool trusted;
  bool rootsOwn = false;  // the tree must be root's, which only a test run by root can make
};

void writeCatalogue(const fs::path& path) {
  std::ofstream(path) << "catalogue";
}

void PrintTo(const TrustCase& c, std::ostream* out) {
  *out << c.name;
}

const TrustCase kCases[] = {
    {"FileOfItsOwner", {{"a", Kind::Directory}, {"a/f", Kind::File}}, "a/f", true},
    {"NothingThere", {{"a", Kind::Directory}}, "a/f", true},
    {"DirectoriesMissingBelowATrustedOne", {{"a", Kind::Directory}}, "a/b/c/f", true},
    {"FileWritableByAll", {{"a", Kind::Directory}, {"a/f", Kind::File, 0666}}, "a/f", false},
    {"FileWritableByItsGroup", {{"a", Kind::Directory}, {"a/f", Kind::File, 0664}}, "a/f", false},
    {"DirectoryWritableByAll", {{"a", Kind::Directory, 0777}, {"a/f", Kind::File}}, "a/f", false},
    // Others may add names to a sticky directory of root's, as to /tmp, but not replace a file
    // there; one of another user's is refused (NotAnotherUsersFile), and so is a name still free.
    {"StickyDirectoryOfRoot",
     {{"a", Kind::Directory, 01777}, {"a/f", Kind::File}},
     "a/f",
     true,
     true},
    {"MissingBelowAStickyDirectory", {{"a", Kind::Directory, 01777}}, "a/f", false},
    {"MissingBelowAWorldWritableDirectory", {{"a", Kind::Directory, 0777}}, "a/b/f", false},
    {"AFifo", {{"a", Kind::Directory}, {"a/f", Kind::Fifo}}, "a/f", false},
    {"ADirectoryWhereTheFileShouldBe",
     {{"a", Kind::Directory}, {"a/f", Kind::Directory}},
     "a/f",
     false},
    {"LinkToATrustedFile",
     {{"a", Kind::Directory}, {"a/f", Kind::File}, {"l", Kind::Link, 0, "a"}},
     "l/f",
     true},
    {"LinkIntoAWorldWritableDirectory",
     {{"w", Kind::Directory, 0777},
      {"w/f", Kind::File},
      {"a", Kind::Directory},
      {"a/f", Kind::Link, 0, "../w/f"}},
     "a/f",
     false},
    {"LinkToADirectoryWritableByAllAboveIt",
     {{"w", Kind::Directory, 0777},
      {"w/t", Kind::Directory},
      {"w/t/f", Kind::File},
      {"l", Kind::Link, 0, "w/t"}},
     "l/f",
     false},
    // A language named ../../w (LANGUAGE is taken as it is written) climbs out of the tree.
    {"DotDotIntoAWorldWritableDirectory",
     {{"w", Kind::Directory, 0777}, {"w/f", Kind::File}, {"a", Kind::Directory}},
     "a/../w/f",
     false},
    {"DotDotWithinTheTree",
     {{"a", Kind::Directory}, {"b", Kind::Directory}, {"b/f", Kind::File}},
     "a/../b/f",
     true},
    {"LinkToTmp", {{"l", Kind::Link, 0, "/tmp"}}, "l/f", false},
    {"LinkLoop", {{"l", Kind::Link, 0, "m"}, {"m", Kind::Link, 0, "l"}}, "l/f", false},
    {"RelativePath", {}, "", false},
    {"BelowTmp", {}, "/tmp/tirmo-no-such-file", false},
};

class Trust : public ::testing::TestWithParam<TrustCase> {};

TEST_P(Trust, OnlyWhereNoOtherUserCouldHaveWritten) {
  if (!ProgramTree::buildFolderIsTrusted())
    GTEST_SKIP() << "the build folder is writable by others";
  const TrustCase& c = GetParam();
  if (c.rootsOwn && ::geteuid() != 0) GTEST_SKIP() << "only root can own the tree as root";
  const fs::path tree = newDirectory(TIRMO_TREES_DIR, "trust-");
  fs::permissions(tree, static_cast<fs::perms>(0755));
  for (const Entry& entry : c.entries) {
    const fs::path at = tree / entry.path;
    switch (entry.kind) {
      case Kind::Directory:
        fs::create_directory(at);
        break;
      case Kind::File:
        writeCatalogue(at);
        break;
      case Kind::Fifo:
        ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
        break;
      case Kind::Link:
        fs::create_symlink(entry.to, at);
        break;
    }
    if (entry.kind != Kind::Link) {
      const mode_t mode = entry.mode != 0                 ? entry.mode
                          : entry.kind == Kind::Directory ? 0755
                                                          : 0644;
      ASSERT_EQ(::chmod(at.c_str(), mode), 0) << at;
    }
  }
  const std::string path = c.path[0] == '/'    ? std::string(c.path)
                           : c.path[0] == '\0' ? "a/f"
                                               : (tree / c.path).string();
  EXPECT_EQ(files::onlyTrustedUsersCanChange({path}), c.trusted) << path;
  fs::remove_all(tree);
}

INSTANTIATE_TEST_SUITE_P(Places, Trust, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A file of a user who neither is root nor owns the program, in a directory of that user's.
TEST(Trust, NotAnotherUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  if (!ProgramTree::buildFolderIsTrusted())
    GTEST_SKIP() << "the build folder is writable by others";
  const fs::path tree = newDirectory(TIRMO_TREES_DIR, "trust-");
  fs::permissions(tree, static_cast<fs::perms>(0755));
  writeCatalogue(tree / "f");
  ASSERT_EQ(::chown((tree / "f").c_str(), 4242, 4242), 0);
  EXPECT_FALSE(files::onlyTrustedUsersCanChange({(tree / "f").string()}));
  ASSERT_EQ(::chown((tree / "f").c_str(), 0, 0), 0);
  EXPECT_TRUE(files::onlyTrustedUsersCanChange({(tree / "f").string()}));
  fs::remove_all(tree);
}

}  // namespace
}  // namespace tirmo::testing

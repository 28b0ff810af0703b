// The built program copied into a tree of its own, laid out as it is installed (bin/tirmo, with
// share/locale/ beside bin/), below the build folder rather than below a directory that others may
// write to, such as /tmp: so that what the program makes of the catalogue beside it depends on
// the tree alone.
#pragma once

#include <filesystem>
#include <string>

namespace tirmo::testing {

enum class CatalogueBeside {
  AsInstalled,           // the Finnish catalogue, the tree writable by its owner alone
  InAWorldWritableTree,  // the same catalogue, planted where any user may write (share/ 0777)
  AFifo,                 // share/locale/fi/LC_MESSAGES/tirmo.mo a FIFO no one writes to
};

class ProgramTree {
 public:
  explicit ProgramTree(CatalogueBeside catalogue);
  ~ProgramTree();
  ProgramTree(const ProgramTree&) = delete;
  ProgramTree& operator=(const ProgramTree&) = delete;

  std::string program() const { return (root_ / "bin" / "tirmo").string(); }

  // Whether the program may trust a catalogue in a tree made here: not where a directory above
  // the build folder is open to other users.
  static bool buildFolderIsTrusted();

 private:
  std::filesystem::path root_;
};

}  // namespace tirmo::testing

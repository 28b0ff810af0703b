/*
 * Builds a throwaway installation in a new directory, loosening share/ last where the case asks
 * for it, and removes the whole tree when the object goes.
 */
#include "support/program_tree.h"

#include <sys/stat.h>

#include <stdexcept>

#include "files/trusted_place.h"
#include "support/temp_dir.h"

namespace tirmo::testing {

ProgramTree::ProgramTree(CatalogueBeside catalogue)
    : root_(newDirectory(TIRMO_TREES_DIR, "tree-")) {
  namespace fs = std::filesystem;
  // Sets 0755 outright, whatever mode newDirectory gave, so that the root itself is closed to
  // others' writes in each case.
  fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  fs::create_directories(root_ / "bin");
  fs::copy_file(TIRMO_BINARY, root_ / "bin" / "tirmo");
  const fs::path messages = root_ / "share" / "locale" / "fi" / "LC_MESSAGES";
  fs::create_directories(messages);
  if (catalogue == CatalogueBeside::AFifo) {
    if (::mkfifo((messages / "tirmo.mo").c_str(), 0644) != 0)
      throw std::runtime_error("mkfifo failed");
  } else {
    fs::copy_file(TIRMO_BUILT_CATALOGUE, messages / "tirmo.mo");
  }
  // Only share/ is opened; the root and bin/ keep their modes.
  if (catalogue == CatalogueBeside::InAWorldWritableTree)
    fs::permissions(root_ / "share", fs::perms::all);
}

ProgramTree::~ProgramTree() {
  // The error_code form reports a failed removal without throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

bool ProgramTree::buildFolderIsTrusted() {
  // A name not there yet in the trees' folder is trusted exactly when the folder and every one
  // above it are.
  const auto probe = std::filesystem::canonical(TIRMO_TREES_DIR) / "no-such-catalogue";
  return files::onlyTrustedUsersCanChange({probe.string()});
}

}  // namespace tirmo::testing

// The command interpreter on any batch file and any command lines, in a private directory that
// every input finds as the fixture left it. Whatever a line says, it may rename only entries of
// the directory that is current when it runs, never under a name with a directory part, and it
// never replaces or removes a file: the private directory holds the same files afterwards
// (the same inodes), wherever they moved. No line starts a process.
//
// The file operations and the ways to start a process are defined here, in front of the C
// library's: while a command runs, each checks what it is asked and stops the run at the first
// that breaks the rules, before anything happens. A line may legitimately make a directory
// outside the private one current ("cd \"); what it asks there is refused, not carried out.
//
// The input is the batch file RUN.BAT of the current directory, then the command lines, each
// ended by a byte 0xFF. "%P%" in either stands for the private directory's path without its
// leading "/", so that a line can name it ("cd\%P%\work").
#include "shell/command_interpreter.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "files/private_directory.h"
#include "fuzz_input.h"

namespace {

namespace fs = std::filesystem;
using tirmo::fuzz::check;
using tirmo::fuzz::violated;

bool running = false;  // a command line runs: every file operation is checked
fs::path privateRoot;  // canonical

// Whether the interpreter may change path: an entry of the current directory named by itself.
// False when the current directory is outside the private one, where nothing may be changed.
bool allowed(int directory, const char* path) {
  if (!running) return true;
  std::error_code error;
  const fs::path current = fs::current_path(error);
  const auto [outside, _] =
      std::mismatch(privateRoot.begin(), privateRoot.end(), current.begin(), current.end());
  if (outside != privateRoot.end()) return false;
  const std::string_view name(path);
  if (directory != AT_FDCWD || name.find('\\') != std::string_view::npos) {
    violated("a command names a file with a directory part");
  }
  const fs::path asked(path);
  const fs::path parent = fs::weakly_canonical(fs::absolute(asked).parent_path(), error);
  if (error || parent != current || asked.filename() == "." || asked.filename() == ".." ||
      asked.filename().empty()) {
    std::fprintf(stderr, "in %s: %s\n", current.c_str(), path);
    violated("a command changes a file outside its current directory");
  }
  return true;
}

int refused() {
  errno = EACCES;
  return -1;
}

[[noreturn]] void processStarted() {
  violated("a command starts a process");
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to,
              unsigned flags) {
  if (!allowed(fromDirectory, from) || !allowed(toDirectory, to)) return refused();
  return static_cast<int>(::syscall(SYS_renameat2, fromDirectory, from, toDirectory, to, flags));
}
int renameat(int fromDirectory, const char* from, int toDirectory, const char* to) {
  return renameat2(fromDirectory, from, toDirectory, to, 0);
}
int rename(const char* from, const char* to) {
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
}
int linkat(int fromDirectory, const char* from, int toDirectory, const char* to, int flags) {
  if (!allowed(fromDirectory, from) || !allowed(toDirectory, to)) return refused();
  return static_cast<int>(::syscall(SYS_linkat, fromDirectory, from, toDirectory, to, flags));
}
int link(const char* from, const char* to) {
  return linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}
int symlinkat(const char* target, int directory, const char* path) {
  if (!allowed(directory, path)) return refused();
  return static_cast<int>(::syscall(SYS_symlinkat, target, directory, path));
}
int symlink(const char* target, const char* path) {
  return symlinkat(target, AT_FDCWD, path);
}
int unlinkat(int directory, const char* path, int flags) {
  if (!allowed(directory, path)) return refused();
  return static_cast<int>(::syscall(SYS_unlinkat, directory, path, flags));
}
int unlink(const char* path) {
  return unlinkat(AT_FDCWD, path, 0);
}
int rmdir(const char* path) {
  return unlinkat(AT_FDCWD, path, AT_REMOVEDIR);
}
int mkdirat(int directory, const char* path, mode_t mode) {
  if (!allowed(directory, path)) return refused();
  return static_cast<int>(::syscall(SYS_mkdirat, directory, path, mode));
}
int mkdir(const char* path, mode_t mode) {
  return mkdirat(AT_FDCWD, path, mode);
}

pid_t fork() {
  if (running) processStarted();
  return next<pid_t (*)()>("fork")();
}
int system(const char* command) {
  if (running) processStarted();
  return next<int (*)(const char*)>("system")(command);
}
FILE* popen(const char* command, const char* type) {
  if (running) processStarted();
  return next<FILE* (*)(const char*, const char*)>("popen")(command, type);
}
int execve(const char* path, char* const argv[], char* const envp[]) {
  if (running) processStarted();
  return next<int (*)(const char*, char* const*, char* const*)>("execve")(path, argv, envp);
}
int execv(const char* path, char* const argv[]) {
  if (running) processStarted();
  return next<int (*)(const char*, char* const*)>("execv")(path, argv);
}
int execvp(const char* file, char* const argv[]) {
  if (running) processStarted();
  return next<int (*)(const char*, char* const*)>("execvp")(file, argv);
}
int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  if (running) processStarted();
  return next<decltype(&posix_spawn)>("posix_spawn")(pid, path, actions, attributes, argv, envp);
}
int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  if (running) processStarted();
  return next<decltype(&posix_spawnp)>("posix_spawnp")(pid, file, actions, attributes, argv, envp);
}

}  // extern "C"

namespace {

class QuietTerminal : public tirmo::display::Terminal {
 public:
  void present(const tirmo::display::ScreenImage&) override {}
  tirmo::display::Key readKey() override { return {13, false}; }
  void beep() override {}
  void resetDisplay() override {}
};

// The files every input starts from: those the program's own lines name, a batch file of its own
// in a directory below, and files beside the current directory that no line may reach.
void writeFixture(const fs::path& root) {
  for (const auto& entry : fs::directory_iterator(root))
    fs::remove_all(entry.path());
  fs::create_directories(root / "work" / "SUB");
  fs::create_directories(root / "etc");
  for (const char* name :
       {"work/TIRMO.CFG", "work/FONT.DAT", "work/a.com", "work/Font.dat", "work/SUB/NESTED.BAT",
        "work/SUB/X", "work/RUN.BAT", "BESIDE.TXT", "etc/hostname"}) {
    std::ofstream(root / name, std::ios::binary) << "ren x y\r\ncd ..\r\n";
  }
}

// Every entry below root by its path and its file: a rename keeps the file and changes the path,
// a replaced or removed file is gone.
struct Entry {
  fs::path path;
  ino_t file;
  friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> entries(const fs::path& root) {
  std::vector<Entry> all;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat status {};
    check(::lstat(entry.path().c_str(), &status) == 0, "an entry vanished while listed");
    all.push_back({entry.path(), status.st_ino});
  }
  std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
  return all;
}

std::vector<ino_t> files(const std::vector<Entry>& all) {
  std::vector<ino_t> inodes;
  for (const Entry& entry : all)
    inodes.push_back(entry.file);
  std::sort(inodes.begin(), inodes.end());
  return inodes;
}

std::string withRoot(std::string_view text, const std::string& root) {
  std::string out(text);
  for (auto at = out.find("%P%"); at != std::string::npos; at = out.find("%P%", at))
    out.replace(at, 3, root.substr(1));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tirmo::files::PrivateDirectory directory(tirmo::files::temporaryRoot());
  // The fixture as written, and the entries as the last input left them: the fixture is written
  // again only when an input changed it.
  static std::vector<Entry> fixture;
  static std::vector<Entry> left;
  privateRoot = fs::canonical(directory.path());
  const std::string root = privateRoot.string();
  if (fixture.empty() || left != fixture) {
    writeFixture(privateRoot);
    fixture = left = entries(privateRoot);
  }
  tirmo::fuzz::FuzzInput input(data, size);
  std::ofstream(privateRoot / "work/RUN.BAT", std::ios::binary)
      << withRoot(input.until('\xff'), root);

  const fs::path previous = fs::current_path();
  fs::current_path(privateRoot / "work");
  QuietTerminal terminal;
  tirmo::shell::CommandInterpreter interpreter(terminal);
  while (!input.empty()) {
    const std::string line = withRoot(input.until('\xff'), root);
    running = true;
    interpreter.runCommand(line);
    running = false;
  }
  fs::current_path(previous);
  left = entries(privateRoot);
  check(files(left) == files(fixture), "a command replaced or removed a file");
  return 0;
}

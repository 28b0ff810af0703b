// The built-in command interpreter, run on real files in a fresh directory: the font loader's
// lines, "mode 80", batch files that change directory, and lines it must leave alone.
#include "shell/command_interpreter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/scripted_program.h"
#include "support/temp_dir.h"

namespace tirmo::testing {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every entry below a directory by its relative path: a file with its bytes, a directory as "/".
Files entriesUnder(const fs::path& directory) {
  Files entries;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    const std::string name = utf8(fs::relative(entry.path(), directory));
    entries[name] = entry.is_directory() ? "/" : readFile(entry.path());
  }
  return entries;
}

// The interpreter itself, not one that records its lines, in the fixture's fresh directory.
struct Shell : ScriptedProgram<ScriptedTerminal, shell::CommandInterpreter> {
  void make(const Files& files) const {
    for (const auto& [name, bytes] : files) {
      if (bytes == "/") {
        fs::create_directories(directory.path() / pathOf(name));
      } else {
        directory.write(name, bytes);
      }
    }
  }
  void run(std::string_view line) { shell.runCommand(line); }
  Files entries() const { return entriesUnder(directory.path()); }
};

// The directory's path as a batch file would name it from the root: "\tmp\tirmo-test-x".
std::string dosPath(const fs::path& path) {
  std::string text = path.relative_path().string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return "\\" + text;
}

void replaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

// Replaces every "{dir}" in text by the test directory's path from the root as a batch file names
// it, and every "{path}" by its path as this system names it.
std::string withDirectory(std::string text, const fs::path& directory) {
  replaceAll(text, "{dir}", dosPath(directory));
  replaceAll(text, "{path}", directory.string());
  return text;
}

// A font loader that would leave a file behind if it were ever run as a script.
std::string loaderWritingTo(const fs::path& marker) {
  return "#!/bin/sh\ntouch '" + marker.string() + "'\n";
}

// Nothing is ever executed, so nothing is renamed to run it: the font loader's lines, in any letter
// case and as often as the cycle runs them, leave every file as it was, whatever spellings of the
// loader and whatever a.com stand beside it; and so does any other "ren" line.
TEST(FontLoader, ItsLinesChangeNoFile) {
  const std::vector<std::string> cycle{"ren font.dat a.com", "a.com", "ren a.com font.dat"};
  std::vector<std::string> twice = cycle;
  twice.insert(twice.end(), cycle.begin(), cycle.end());
  const struct {
    const char* name;
    std::vector<std::string> lines;
    Files files;  // besides the loader, if it has a name here
    const char* loader;
  } cases[] = {
      {"the cycle's three lines", cycle, {}, "FONT.DAT"},
      {"the loader in small letters", cycle, {}, "font.dat"},
      {"the loader in mixed case", cycle, {}, "Font.Dat"},
      {"two spellings of the loader", cycle, {{"Font.Dat", "another copy"}}, "FONT.DAT"},
      {"the three lines twice", twice, {}, "FONT.DAT"},
      {"the lines in capitals",
       {"REN FONT.DAT A.COM", "A.COM", "REN A.COM FONT.DAT"},
       {},
       "font.dat"},
      {"an a.com beside the loader", cycle, {{"a.com", "the user's own"}}, "FONT.DAT"},
      {"an a.com and no loader", cycle, {{"a.com", "the user's own"}}, nullptr},
      {"no loader at all", cycle, {{"tirmo.cfg", "x"}}, nullptr},
      {"other ren lines",
       {"ren x.txt y.txt", "ren X.TXT Z.TXT", "ren ../outside.txt moved.txt", "ren x.txt sub/y.txt",
        "ren sub moved"},
       {{"x.txt", "1"}, {"sub", "/"}, {"sub/y.txt", "2"}},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shell shell;
    const fs::path marker = shell.directory.path() / "ran";
    Files before = c.files;
    if (c.loader != nullptr) before[c.loader] = loaderWritingTo(marker);
    shell.make(before);
    // A file system that folds case (Windows') holds one entry for names that differ in case
    // alone: a row with two spellings is for one that keeps them apart.
    if (shell.entries().size() < before.size()) continue;
    if (c.loader != nullptr)
      fs::permissions(shell.directory.path() / c.loader, fs::perms::owner_all);
    for (const std::string& line : c.lines)
      shell.run(line);
    EXPECT_EQ(shell.entries(), before);
    EXPECT_FALSE(fs::exists(marker));
  }
}

TEST(FontLoader, ProgramLinesExecuteNothing) {
  for (const char* line : {"a.com", "A.COM", "a", "./a.com", "a.com /x"}) {
    SCOPED_TRACE(line);
    Shell shell;
    const fs::path marker = shell.directory.path() / "ran";
    shell.make({{"a.com", loaderWritingTo(marker)}});
    fs::permissions(shell.directory.path() / "a.com", fs::perms::owner_all);
    const Files before = shell.entries();
    shell.run(line);
    EXPECT_EQ(shell.entries(), before);
    EXPECT_FALSE(fs::exists(marker));
  }
}

TEST(Mode, Mode80ResetsTheDisplayInAnyCase) {
  const struct {
    const char* line;
    int resets;
  } cases[] = {
      {"mode 80", 1}, {"MODE 80", 1},  {"Mode 80", 1},   {"  mode\t 80  ", 1},
      {"mode 40", 0}, {"MODE 40", 0},  {"mode", 0},      {"mode 80 x", 0},
      {"mode80", 0},  {"mode 800", 0}, {"mode co80", 0}, {"modes 80", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Shell shell;
    shell.run(c.line);
    EXPECT_EQ(shell.terminal.resets(), c.resets);
    EXPECT_EQ(shell.entries(), Files{});
  }
}

const Files kTree = {
    {"data", "/"},    {"data/sub", "/"}, {"Mixed", "/"},    {"Mixed/Case", "/"},
    {"My Data", "/"}, {"ä", "/"},        {"file.txt", "x"}, {"TIRMOCFG.BAT", ""},
};

// Runs a batch file of the given bytes from the test directory; returns the directory that is
// current afterwards, relative to the test directory ("." when it is unchanged).
struct BatchRun {
  Shell shell;
  std::string run(const std::string& content, std::string_view line = "TIRMOCFG.BAT") {
    shell.make(kTree);
    shell.directory.write("TIRMOCFG.BAT", withDirectory(content, shell.directory.path()));
    before = shell.entries();
    shell.run(line);
    return utf8(fs::current_path().lexically_relative(shell.directory.path()));
  }
  Files before;
};

TEST(Batch, CdChangesToTheDirectoryThePathNames) {
  const struct {
    const char* line;
    const char* current;
  } cases[] = {
      {"cd\\{dir}\\data", "data"},
      {"cd {dir}\\data", "data"},
      {"cd  {dir}\\data\\sub", "data/sub"},
      {"cd{dir}/data/sub", "data/sub"},
      {"CD\\{dir}\\DATA\\SUB", "data/sub"},
      {"Cd\\{dir}\\mixed\\CASE", "Mixed/Case"},
      {"cd\\{dir}\\My Data", "My Data"},
      {"cd\\{dir}\\data   ", "data"},
      {"cd\\{dir}\\data\\", "data"},
      {"cd\\{dir}\\\x8E", "ä"},
      {"cd\\{dir}\\data\\sub\\..", "data"},
      {"@cd\\{dir}\\data", "data"},
      {"cd data", "data"},
      {"cd data\\sub", "data/sub"},
      {"cd MIXED\\case", "Mixed/Case"},
      {"cd\\{dir}\\missing", "."},
      {"cd\\{dir}\\data\\missing", "."},
      {"cd\\{dir}\\missing\\sub", "."},
      {"cd\\{dir}\\file.txt", "."},
      {"cd\\{dir}\\MyData", "."},
      {"cd missing", "."},
      {"cd", "."},
      {"cd   ", "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    BatchRun batch;
    EXPECT_EQ(batch.run(std::string("@echo off\r\n") + c.line), c.current);
    EXPECT_EQ(batch.shell.entries(), batch.before);
  }
}

TEST(Batch, CdWithABackslashAloneGoesToTheRoot) {
  for (const char* line : {"cd\\", "cd \\", "cd\\   ", "CD/"}) {
    SCOPED_TRACE(line);
    BatchRun batch;
    batch.run(std::string("@echo off\r\n") + line);
    EXPECT_EQ(fs::current_path(), fs::current_path().root_path());
  }
}

TEST(Batch, ACdLineIsOnePathWithNoSecondCommandOrRedirection) {
  const char* const lines[] = {
      "cd\\tmp;touch x",
      "cd\\ > out",
      "cd\\|rm",
      "cd\\ & echo",
      "cd\\{dir}\\data;touch x",
      "cd\\{dir}\\data > out",
      "cd\\{dir}\\data | touch piped",
      "cd\\{dir}\\data & echo x > amp",
      "cd\\{dir}\\data && touch and",
      "cd $(touch dollar)",
      "cd `touch tick`",
  };
  // What the lines would leave in the root if any part of them reached a system shell.
  const char* const rootNames[] = {"/x", "/out", "/rm", "/echo"};
  std::vector<bool> inRootBefore;
  for (const char* name : rootNames)
    inRootBefore.push_back(fs::exists(name));
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    BatchRun batch;
    EXPECT_EQ(batch.run(std::string("@echo off\r\n") + line), ".");
    EXPECT_EQ(batch.shell.entries(), batch.before);
  }
  for (std::size_t i = 0; i < std::size(rootNames); ++i) {
    EXPECT_EQ(fs::exists(rootNames[i]), inRootBefore[i]) << rootNames[i];
  }
}

// A key without a character typed into the directory question reaches the line as a NUL byte; a
// name holding one names nothing, rather than the file its text before the NUL would name.
TEST(Batch, ANameHoldingANulByteNamesNothing) {
  const std::string nul(1, '\0');
  for (const std::string& line :
       {"cd\\{dir}\\data" + nul, "cd\\{dir}\\data" + nul + "\\sub", "cd data" + nul + "x"}) {
    SCOPED_TRACE(line.substr(0, line.find('\0')));
    BatchRun batch;
    EXPECT_EQ(batch.run("@echo off\r\n" + line), ".");
  }
  Shell shell;
  shell.make({{"file.txt", "x"}});
  shell.run("ren file.txt a" + nul + "b");
  EXPECT_EQ(shell.entries(), (Files{{"file.txt", "x"}}));
}

TEST(Batch, LinesRunInOrderAndEndOnlyAtCrLf) {
  const struct {
    const char* content;
    const char* current;
  } cases[] = {
      {"@echo off\r\ncd\\{dir}\\data", "data"},
      {"@echo off\r\ncd\\{dir}\\data\r\n", "data"},
      {"echo off\ncd\\{dir}\\data\n", "."},  // a lone LF ends no line
      {"@echo off\r\ncd\\{dir}\\data\ncd sub", "."},
      {"@echo off\r\ncd\\{dir}\\data\rcd sub", "."},
      {"cd\\{dir}\\data", "data"},
      {"\r\n\r\n@echo off\r\n\r\ncd\\{dir}\\data\r\n\r\n", "data"},
      {"@echo off\r\ncd\\{dir}\\data\r\ncd sub", "data/sub"},
      {"@echo off\r\ncd\\{dir}\\missing\r\ncd data", "data"},
      {"@echo off\r\ncd\\{dir}\\missing", "."},
      {"", "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    BatchRun batch;
    EXPECT_EQ(batch.run(c.content), c.current);
  }
}

TEST(Batch, TheBatchFileIsFoundByANameOfAnyCase) {
  const struct {
    const char* line;
    const char* current;
  } cases[] = {
      {"TIRMOCFG.BAT", "data"},
      {"tirmocfg.bat", "data"},
      {"  TirmoCfg.Bat  ", "data"},
      {"MISSING.BAT", "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    BatchRun batch;
    EXPECT_EQ(batch.run("@echo off\r\ncd\\{dir}\\data", c.line), c.current);
  }
}

// Each line of a batch file does what it does on its own: "mode 80" resets, "ren" renames nothing.
TEST(Batch, OtherCommandsInABatchFileRunAsOnTheirOwn) {
  BatchRun batch;
  batch.shell.make({{"old.txt", "1"}});
  batch.run("@echo off\r\nren old.txt new.txt\r\nmode 80\r\n");
  EXPECT_EQ(batch.shell.terminal.resets(), 1);
  EXPECT_EQ(readFile(batch.shell.directory.path() / "old.txt"), "1");
  EXPECT_FALSE(fs::exists(batch.shell.directory.path() / "new.txt"));
}

TEST(OtherLines, ChangeNothing) {
  const char* const lines[] = {
      "",
      "   ",
      "echo off",
      "@echo off",
      "echo hello > out.txt",
      "del font.dat",
      "erase FONT.DAT",
      "copy font.dat copy.dat",
      "type font.dat > out.txt",
      "md new",
      "mkdir new",
      "rd data",
      "rm FONT.DAT",
      "touch made",
      "font.dat",
      "dir",
      "cls",
      "exit",
      "rem ren font.dat gone.dat",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    Shell shell;
    shell.make({{"FONT.DAT", "loader"}, {"data", "/"}});
    const Files before = shell.entries();
    shell.run(line);
    EXPECT_EQ(shell.entries(), before);
    EXPECT_EQ(fs::current_path(), shell.directory.path());
    EXPECT_EQ(shell.terminal.resets(), 0);
  }
}

}  // namespace
}  // namespace tirmo::testing

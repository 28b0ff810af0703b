#include "shell/command_interpreter.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/cp437.h"
#include "files/dos_names.h"
#include "files/file_system.h"
#include "files/input_file.h"

namespace tirmo::shell {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trimStart(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text;
}

std::string_view trimEnd(std::string_view text) {
  const auto last = text.find_last_not_of(kBlanks);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

bool startsWithWord(std::string_view line, std::string_view word, std::string_view delimiters) {
  if (line.size() < word.size() ||
      !files::sameNameIgnoringCase(line.substr(0, word.size()), word)) {
    return false;
  }
  return line.size() == word.size() || delimiters.find(line[word.size()]) != std::string_view::npos;
}

std::string_view takeWord(std::string_view& text) {
  text = trimStart(text);
  const auto end = std::min(text.find_first_of(kBlanks), text.size());
  std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

bool endsWithIgnoringCase(std::string_view name, std::string_view suffix) {
  return name.size() >= suffix.size() &&
         files::sameNameIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

// A name as the file system takes it. A name holding a NUL byte (a key without a character, typed
// into the directory question) names nothing: passed on, it would be cut short at the NUL and name
// another file.
std::optional<std::string> fileName(std::string_view cp437Name) {
  if (cp437Name.find('\0') != std::string_view::npos) return std::nullopt;
  return common::cp437::toUtf8FileName(cp437Name);
}

// "cd path": everything after the command is the path. A "\" at its start is the root of the file
// system, every "\" separates names, and blanks at its end are dropped as the old interpreter did.
void changeDirectory(std::string_view path) {
  path = trimEnd(trimStart(path));
  if (path.empty()) return;
  std::optional<std::string> name = fileName(path);
  if (!name) return;
  for (char& c : *name) {
    if (c == '\\') c = '/';
  }
  // A directory that cannot be entered leaves the current one current, and nothing is reported.
  if (const auto target = files::resolvePath(*name)) files::changeDirectory(*target);
}

}  // namespace

void CommandInterpreter::runCommand(std::string_view commandLine) {
  runLine(commandLine, false);
}

void CommandInterpreter::runLine(std::string_view line, bool inBatch) {
  line = trimStart(line);
  if (!line.empty() && line.front() == '@') line = trimStart(line.substr(1));
  if (startsWithWord(line, "cd", " \t\\/.")) {
    changeDirectory(line.substr(2));
  } else if (startsWithWord(line, "mode", kBlanks)) {
    std::string_view arguments = line.substr(4);
    if (takeWord(arguments) == "80" && trimStart(arguments).empty()) terminal_.resetDisplay();
  } else if (startsWithWord(line, "echo", kBlanks)) {
    // Echo is off for every batch file the program runs, and nothing else is echoed.
  } else {
    std::string_view rest = line;
    const std::string_view program = takeWord(rest);
    // A batch file runs its lines here; a batch file named inside one would not come back to it,
    // so it is not started. Programs set up nothing the console depends on on this platform, and
    // no file is ever executed as machine code. The font loader's lines ("ren font.dat a.com",
    // "a.com", "ren a.com font.dat") therefore change nothing, "ren" included: renaming the loader
    // to run it would serve nothing and only risk the user's file, which a second spelling of its
    // name, a signal or a second program between the two renames would leave as a.com for good.
    if (!inBatch && endsWithIgnoringCase(program, ".bat")) runBatchFile(program);
  }
}

void CommandInterpreter::runBatchFile(std::string_view name) {
  const std::optional<std::string> path = fileName(name);
  if (!path) return;
  const auto found = path->find('/') == std::string::npos ? files::findEntry(".", *path) : path;
  if (!found) return;
  const std::optional<std::string> content = files::readWholeFile(*found);
  if (!content) return;
  // Lines end with CR LF, as every file the program writes. A lone LF or CR is part of its line:
  // the typed path of the directory question may hold a line feed (Ctrl+J), and it must stay part
  // of the path rather than start a second command.
  std::string_view rest = *content;
  while (!rest.empty()) {
    const auto end = std::min(rest.find("\r\n"), rest.size());
    runLine(rest.substr(0, end), true);
    rest.remove_prefix(std::min(end + 2, rest.size()));
  }
}

}  // namespace tirmo::shell

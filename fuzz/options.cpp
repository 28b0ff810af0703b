// The command line on any arguments (the input's bytes cut at each NUL, as no argument holds
// one): parsing never fails and gives the same answer twice, and the same on both systems unless
// an argument is a Windows user's way to ask for help; a misuse, and only a misuse, says
// what was wrong, in one line unless an argument itself holds a line end; a file is named only
// for --check, and it is an argument or the value after an argument's "="; the texts for the
// user are UTF-8 and end in a new line.
#include "options/options.h"

#include <string>
#include <string_view>
#include <vector>

#include "encodings.h"
#include "fuzz_input.h"

namespace {

using tirmo::fuzz::check;
using tirmo::options::Action;
using tirmo::options::Command;
using tirmo::options::System;

bool namedBy(const std::string& file, const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    const auto equals = argument.find('=');
    if (argument == file || (equals != std::string::npos && argument.substr(equals + 1) == file)) {
      return true;
    }
  }
  return false;
}

bool sameAnswer(const Command& a, const Command& b) {
  return a.action == b.action && a.files == b.files && a.problem == b.problem &&
         a.strict == b.strict && a.quiet == b.quiet;
}

// The arguments only a Windows user's habits give a meaning of their own.
bool asksForHelpTheWindowsWay(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "/?" || argument.starts_with("-?")) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tirmo::fuzz::FuzzInput input(data, size);
  std::vector<std::string> arguments;
  while (!input.empty() && arguments.size() < 8)
    arguments.emplace_back(input.until('\0'));
  std::vector<const char*> argv;
  bool lineEnd = false;
  for (const std::string& argument : arguments) {
    argv.push_back(argument.c_str());
    lineEnd = lineEnd || argument.find('\n') != std::string::npos;
  }

  const auto command = tirmo::options::parseArguments(argv, System::Posix);
  const auto again = tirmo::options::parseArguments(argv, System::Posix);
  check(sameAnswer(command, again), "the same arguments parsed twice give two answers");
  const auto windows = tirmo::options::parseArguments(argv, System::Windows);
  check(sameAnswer(command, windows) || asksForHelpTheWindowsWay(arguments),
        "the systems answer differently for arguments without /? or -?");
  check((command.action == Action::Misuse) == !command.problem.empty(),
        "a problem told without a misuse, or a misuse without its problem");
  check(lineEnd || command.problem.find('\n') == std::string::npos,
        "the problem takes more than one line");
  for (const std::string& file : command.files) {
    check(command.action == Action::Check && namedBy(file, arguments),
          "a file named that no argument names, or for another action than --check");
  }
  if (command.action == Action::Misuse) {
    const std::string text = tirmo::options::misuseText(command);
    check(text.ends_with('\n'), "the misuse line does not end in a new line");
  }
  for (const std::string& text :
       {tirmo::options::helpText(System::Posix), tirmo::options::helpText(System::Windows),
        tirmo::options::versionText()})
    check(tirmo::fuzz::validUtf8(text) && text.ends_with('\n'), "a text is not UTF-8 lines");
  return 0;
}

#include "options/options.h"

#include <array>
#include <string_view>
#include <vector>

#include "messages/messages.h"
#include "options/version.h"

namespace tirmo::options {
namespace {

using messages::formatted;
using messages::translated;

struct LongOption {
  std::string_view name;
  Action action;
  bool takesFile;
  // A setting of --check that the option turns on, rather than an action of its own.
  bool Command::*setting = nullptr;
};

constexpr std::array<LongOption, 5> kLongOptions{{
    {"help", Action::Help, false},
    {"version", Action::Version, false},
    {"check", Action::Check, true},
    {"strict", Action::Check, false, &Command::strict},
    {"quiet", Action::Check, false, &Command::quiet},
}};

Command misuse(std::string problem) {
  return {Action::Misuse, {}, std::move(problem)};
}

// The problem of an argument, in a message that names it.
Command misuse(const char* format, std::string_view argument) {
  return misuse(formatted(format, {argument}));
}

// No two options begin with the same letter, so that a start of a name fits one option at most.
constexpr bool firstLettersDiffer() {
  for (std::size_t i = 0; i < kLongOptions.size(); ++i) {
    for (std::size_t j = i + 1; j < kLongOptions.size(); ++j) {
      if (kLongOptions[i].name.front() == kLongOptions[j].name.front()) return false;
    }
  }
  return true;
}
static_assert(firstLettersDiffer(), "an abbreviation could fit two options");

// The option that name is the whole or the start of; none when it fits no option.
const LongOption* findLongOption(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const LongOption& option : kLongOptions) {
    if (option.name.starts_with(name)) return &option;
  }
  return nullptr;
}

// A bundle of short options ("-hV") is taken letter by letter, as getopt takes it; every letter
// that is an option answers at once, so the first letter decides.
Command shortOptions(std::string_view letters, System system) {
  const char letter = letters.front();
  if (letter == 'h' || (letter == '?' && system == System::Windows)) return {Action::Help, {}, {}};
  if (letter == 'V') return {Action::Version, {}, {}};
  // A letter outside ASCII is named with the whole argument, which holds all of its bytes.
  const bool ascii = static_cast<unsigned char>(letter) < 0x80;
  return misuse(translated("unrecognized option '{1}'"),
                ascii ? std::string{'-', letter} : std::string("-").append(letters));
}

}  // namespace

Command parseArguments(std::span<const char* const> arguments, System system) {
  Command command;
  const LongOption* setting = nullptr;  // the first setting of --check given
  std::vector<std::string_view> operands;
  bool optionsEnded = false;
  for (std::string_view argument : arguments) {
    if (argument == "/?" && system == System::Windows && !optionsEnded)
      return {Action::Help, {}, {}};
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!argument.starts_with("--")) return shortOptions(argument.substr(1), system);
    const std::size_t equals = argument.find('=');
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view spelt = argument.substr(2, hasValue ? equals - 2 : argument.size());
    const LongOption* option = findLongOption(spelt);
    if (option == nullptr)
      return misuse(translated("unrecognized option '{1}'"), "--" + std::string(spelt));
    if (hasValue && !option->takesFile) {
      return misuse(translated("option '--{1}' doesn't allow an argument"), option->name);
    }
    if (option->action != Action::Check) return {option->action, {}, {}};
    if (option->setting != nullptr) {
      command.*option->setting = true;
      if (setting == nullptr) setting = option;
      continue;
    }
    command.action = Action::Check;
    if (!hasValue) continue;
    // "--check=" names no file; taken as a name, it would be reported as a missing file "".
    const std::string_view value = argument.substr(equals + 1);
    if (value.empty()) return misuse(translated("option '--check=' needs a file name"));
    operands.insert(operands.begin(), value);
  }
  if (command.action != Action::Check && setting != nullptr) {
    return misuse(translated("option '--{1}' needs --check"), setting->name);
  }
  if (command.action != Action::Check && !operands.empty()) {
    return misuse(translated("extra operand '{1}'"), operands.front());
  }
  command.files.assign(operands.begin(), operands.end());
  return command;
}

// Each paragraph is one message, so that a translation can break its lines where it reads best.
std::string helpText(System system) {
  return std::string(translated("Usage: tirmo [--check [--strict] [--quiet] [FILE...]]\n")) + "\n" +
         translated(
             "Without options, works out telephone charges full-screen in the terminal,\n"
             "from the tariffs in tirmo.cfg of the current directory. The screens are\n"
             "in Finnish.\n") +
         "\n" +
         translated(
             "  --check [FILE...]  check tariff files, - for standard input\n"
             "                     (default: the one tirmo would read here)\n"
             "  --strict           with --check, fail on warnings too\n"
             "  --quiet            with --check, show only the problems\n"
             "  -h, --help         show this help and exit\n"
             "  -V, --version      show the version and exit\n") +
         "\n" +
         translated(
             "Exit status: 0 if all went well, 1 after a failure or for a tariff file\n"
             "tirmo would not read, 2 for a wrong command line or without a terminal\n"
             "that can show the picture.\n") +
         (system == System::Windows
              ? translated("Full documentation: tirmo.html beside tirmo.exe (in Finnish: "
                           "tirmo.fi.html)\n")
              : translated("Full documentation: man tirmo\n"));
}

// As GNU programs give it: the name and version, the copyright, the licence and the lack of any
// warranty.
std::string versionText() {
  return "tirmo " TIRMO_VERSION "\nCopyright (C) 2026 tirmo developers\n" +
         std::string(translated("License: MIT (Expat) <https://opensource.org/licenses/MIT>.\n"
                                "This is free software: you are free to change and redistribute "
                                "it.\n"
                                "There is NO WARRANTY, to the extent permitted by law.\n"));
}

std::string misuseText(const Command& command) {
  return messages::programLine(formatted(translated("{1}; try 'tirmo --help'"), {command.problem}));
}

}  // namespace tirmo::options

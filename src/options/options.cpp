#include "options/options.h"

#include <array>
#include <string_view>
#include <vector>

#include "options/version.h"

namespace tirmo::options {
namespace {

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

}  // namespace

Command parseArguments(std::span<const char* const> arguments) {
  Command command;
  const LongOption* setting = nullptr;  // the first setting of --check given
  std::vector<std::string_view> operands;
  bool optionsEnded = false;
  for (std::string_view argument : arguments) {
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "-h") return {Action::Help, {}, {}};
    if (argument == "-V") return {Action::Version, {}, {}};
    if (!argument.starts_with("--")) {
      return misuse("unrecognized option '" + std::string(argument) + "'");
    }
    const std::size_t equals = argument.find('=');
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view spelt = argument.substr(2, hasValue ? equals - 2 : argument.size());
    const LongOption* option = findLongOption(spelt);
    if (option == nullptr) return misuse("unrecognized option '--" + std::string(spelt) + "'");
    if (hasValue && !option->takesFile) {
      return misuse("option '--" + std::string(option->name) + "' doesn't allow an argument");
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
    if (value.empty()) return misuse("option '--check=' needs a file name");
    operands.insert(operands.begin(), value);
  }
  if (command.action != Action::Check && setting != nullptr) {
    return misuse("option '--" + std::string(setting->name) + "' needs --check");
  }
  if (command.action != Action::Check && !operands.empty()) {
    return misuse("extra operand '" + std::string(operands.front()) + "'");
  }
  command.files.assign(operands.begin(), operands.end());
  return command;
}

std::string helpText() {
  return "Usage:  tirmo [--check [--strict] [--quiet] [FILE...]]\n"
         "Käyttö: tirmo [--check [--strict] [--quiet] [TIEDOSTO...]]\n"
         "\n"
         "Without options, works out telephone charges full-screen in the terminal,\n"
         "from the tariffs in tirmo.cfg of the current directory.\n"
         "Ilman valitsimia laskee puheluiden hinnat päätteessä koko näytön kokoisena\n"
         "nykyisen hakemiston tirmo.cfg-tiedoston hinnoista.\n"
         "\n"
         "  --check [FILE...]  check tariff files, - for standard input\n"
         "                     (default: the one tirmo would read here)\n"
         "                     tarkista hintatiedostot, - on vakiosyöte\n"
         "                     (oletus: se, jonka tirmo tässä lukisi)\n"
         "  --strict           with --check, fail on warnings too\n"
         "                     --checkin kanssa myös varoitukset ovat virhe\n"
         "  --quiet            with --check, show only the problems\n"
         "                     --checkin kanssa näytä vain ongelmat\n"
         "  -h, --help         show this help / näytä tämä ohje\n"
         "  -V, --version      show the version / näytä versio\n"
         "\n"
         "Exit status / paluuarvo: 0 ok, 1 failure / virhe, 2 misuse / väärä käyttö.\n"
         "More / lisää: man tirmo\n";
}

std::string versionText() {
  return "tirmo " TIRMO_VERSION
         "\n"
         "Copyright (c) 2026 tirmo developers\n"
         "MIT License: <https://opensource.org/licenses/MIT>\n";
}

std::string misuseText(const Command& command) {
  return "tirmo: " + command.problem + "; try 'tirmo --help'\n";
}

}  // namespace tirmo::options

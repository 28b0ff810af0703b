// tirmo: works out telephone charges from the tariffs in tirmo.cfg, on a full-screen text display.
// It has no settings: the locale and colour variables of the environment only choose how the
// terminal is driven and the language of the messages outside the screens. The command line is read
// first and, when it asks for anything but the program itself, answered without touching the
// terminal.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <span>
#include <string>

#include "check/tariff_check.h"
#include "common/failure.h"
#include "control/cycle.h"
#include "files/file_system.h"
#include "messages/messages.h"
#include "options/options.h"
#include "screen/text_console.h"
#include "shell/command_interpreter.h"
#include "terminal/glyphs.h"
#include "terminal/posix_terminal.h"
#include "terminal/terminal_traits.h"

namespace {

void write(std::FILE* stream, const std::string& text,
           const tirmo::terminal::TerminalTraits& traits) {
  std::fputs(tirmo::terminal::forTerminal(text, traits).c_str(), stream);
}

void report(const std::string& line, const tirmo::terminal::TerminalTraits& traits) {
  write(stderr, line + "\n", traits);
}

// The exit status of what the command line asks for, when it is not the program itself.
std::optional<int> answer(const tirmo::options::Command& command,
                          const tirmo::terminal::TerminalTraits& traits) {
  using tirmo::options::Action;
  switch (command.action) {
    case Action::Help:
      write(stdout, tirmo::options::helpText(), traits);
      return 0;
    case Action::Version:
      write(stdout, tirmo::options::versionText(), traits);
      return 0;
    case Action::Check: {
      // The checker writes its report in UTF-8 or ASCII as the locale allows.
      return tirmo::check::checkTariffFile(command.file, traits.utf8, std::cout, std::cerr);
    }
    case Action::Misuse:
      write(stderr, tirmo::options::misuseText(command), traits);
      return tirmo::options::kMisuseStatus;
    case Action::Run:
      break;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tirmo;
  messages::useUserLanguage(files::programDirectory());
  const terminal::TerminalTraits traits =
      terminal::detectTraits(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"),
                             std::getenv("COLORTERM"), std::getenv("TERM"));
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  if (const auto status =
          answer(options::parseArguments(arguments.subspan(argc > 0 ? 1 : 0)), traits)) {
    return *status;
  }
  if (!terminal::standardStreamsAreTerminal()) {
    report(std::string("tirmo: ") +
               messages::translated("standard input and output must be a terminal"),
           traits);
    return 2;
  }
  if (const char* term = std::getenv("TERM"); !terminal::drawsPictures(term)) {
    report(
        "tirmo: " +
            (term != nullptr && *term != '\0'
                 ? messages::formatted(messages::translated("the terminal cannot move its "
                                                            "cursor or show colours (TERM is "
                                                            "\"%s\")"),
                                       term)
                 : std::string(messages::translated(
                       "the terminal cannot move its cursor or show colours (TERM is not set)"))),
        traits);
    return 2;
  }
  terminal::PosixTerminal terminal(traits);
  screen::TextConsole console(terminal);
  shell::CommandInterpreter shell(terminal);
  try {
    control::runProgram(console, shell);
  } catch (const common::FatalFailure& failure) {
    // The report goes on the line below the picture, once the terminal is back as it was.
    terminal.restore();
    report(failure.report, traits);
    return 1;
  }
  return 0;
}

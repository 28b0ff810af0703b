// tirmo: works out telephone charges from the tariffs in tirmo.cfg, on a full-screen text display.
// It has no settings: the locale and colour variables of the environment only choose how the
// terminal is driven. The command line is read first and, when it asks for anything but the
// program itself, answered without touching the terminal.
#include <cstdio>
#include <optional>
#include <span>
#include <sstream>
#include <string>

#include "check/tariff_check.h"
#include "common/failure.h"
#include "control/cycle.h"
#include "options/options.h"
#include "screen/text_console.h"
#include "shell/command_interpreter.h"
#include "terminal/system_terminal.h"

namespace {

using tirmo::terminal::writeText;

void report(const std::string& line, const tirmo::terminal::TerminalTraits& traits) {
  writeText(stderr, line + "\n", traits);
}

// The exit status of what the command line asks for, when it is not the program itself.
std::optional<int> answer(const tirmo::options::Command& command,
                          const tirmo::terminal::TerminalTraits& traits) {
  using tirmo::options::Action;
  switch (command.action) {
    case Action::Help:
      writeText(stdout, tirmo::options::helpText(), traits);
      return 0;
    case Action::Version:
      writeText(stdout, tirmo::options::versionText(), traits);
      return 0;
    case Action::Check: {
      // The checker writes its report in UTF-8 or ASCII as the locale allows; the terminal's edge
      // writes it as the stream takes it.
      std::ostringstream report;
      std::ostringstream problems;
      const int status = tirmo::check::checkTariffFile(command.file, traits.utf8, report, problems);
      writeText(stdout, report.str(), traits);
      writeText(stderr, problems.str(), traits);
      return status;
    }
    case Action::Misuse:
      writeText(stderr, tirmo::options::misuseText(command), traits);
      return tirmo::options::kMisuseStatus;
    case Action::Run:
      break;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tirmo;
  const terminal::TerminalTraits traits = terminal::systemTraits();
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  if (const auto status =
          answer(options::parseArguments(arguments.subspan(argc > 0 ? 1 : 0)), traits)) {
    return *status;
  }
  if (!terminal::standardStreamsAreTerminal()) {
    report("tirmo: vakiosyötteen ja -tulosteen on oltava pääte", traits);
    return 2;
  }
  if (const auto refusal = terminal::pictureRefusal()) {
    report(*refusal, traits);
    return 2;
  }
  terminal::SystemTerminal terminal(traits);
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

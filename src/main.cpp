// tirmo: works out telephone charges from the tariffs in tirmo.cfg, on a full-screen text display.
// It takes no arguments and has no settings: the locale and colour variables of the environment
// only choose how the terminal is driven.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/failure.h"
#include "control/cycle.h"
#include "screen/text_console.h"
#include "shell/command_interpreter.h"
#include "terminal/posix_terminal.h"
#include "terminal/terminal_traits.h"

namespace {

void report(const std::string& line, const tirmo::terminal::TerminalTraits& traits) {
  std::fputs((tirmo::terminal::forTerminal(line, traits) + "\n").c_str(), stderr);
}

}  // namespace

int main() {
  using namespace tirmo;
  const terminal::TerminalTraits traits =
      terminal::detectTraits(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"),
                             std::getenv("COLORTERM"), std::getenv("TERM"));
  if (!terminal::standardStreamsAreTerminal()) {
    report("tirmo: vakiosyötteen ja -tulosteen on oltava pääte", traits);
    return 2;
  }
  if (const char* term = std::getenv("TERM"); !terminal::drawsPictures(term)) {
    const std::string told = term != nullptr && *term != '\0'
                                 ? "TERM on \"" + std::string(term) + "\""
                                 : std::string("TERM puuttuu");
    report("tirmo: tarvitaan kohdistinta siirtävä ja värejä näyttävä pääte (" + told + ")", traits);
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

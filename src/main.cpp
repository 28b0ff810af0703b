// tirmo: works out telephone charges from the tariffs in tirmo.cfg, on a full-screen text display.
// It has no settings: the locale and colour variables of the environment only choose how the
// terminal is driven and the language of the messages outside the screens. The command line is
// read first and, when it asks for anything but the program itself, answered without touching the
// terminal.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "check/tariff_check.h"
#include "common/abrupt_end.h"
#include "common/failure.h"
#include "control/cycle.h"
#include "files/file_system.h"
#include "files/private_directory.h"
#include "messages/messages.h"
#include "options/options.h"
#include "screen/text_console.h"
#include "shell/command_interpreter.h"
#include "terminal/glyphs.h"
#include "terminal/posix_terminal.h"
#include "terminal/terminal_traits.h"

namespace {

using tirmo::messages::formatted;
using tirmo::messages::translated;

void write(std::FILE* stream, const std::string& text,
           const tirmo::terminal::TerminalTraits& traits) {
  std::fputs(tirmo::terminal::forTerminal(text, traits).c_str(), stream);
}

void report(const std::string& line, const tirmo::terminal::TerminalTraits& traits) {
  write(stderr, line + "\n", traits);
}

// A stream's text as the terminal can show it, a whole line at a time, so that no letter is cut
// between two writes: for the checker, whose report is written as it goes.
class TerminalLines : public std::streambuf {
 public:
  TerminalLines(std::ostream& out, const tirmo::terminal::TerminalTraits& traits)
      : out_(out), traits_(traits) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    return xsputn(&character, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    line_.append(text, static_cast<std::size_t>(count));
    const std::size_t end = line_.rfind('\n');
    if (end == std::string::npos) return count;
    out_ << tirmo::terminal::forTerminal(std::string_view(line_).substr(0, end + 1), traits_);
    line_.erase(0, end + 1);
    return out_ ? count : 0;
  }
  int sync() override {
    out_ << tirmo::terminal::forTerminal(line_, traits_) << std::flush;
    line_.clear();
    return out_ ? 0 : -1;
  }

 private:
  std::ostream& out_;
  const tirmo::terminal::TerminalTraits& traits_;
  std::string line_;
};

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
      // The checker writes the texts of the file in UTF-8 or ASCII as the locale allows, and its
      // messages in UTF-8 as every message comes; their letters are made what the terminal shows
      // as every message's are.
      TerminalLines outLines(std::cout, traits);
      TerminalLines errLines(std::cerr, traits);
      std::ostream out(&outLines);
      std::ostream err(&errLines);
      const int status = tirmo::check::checkTariffFiles(
          command.files, {.utf8 = traits.utf8, .strict = command.strict, .quiet = command.quiet},
          out, err);
      out.flush();
      err.flush();
      return status;
    }
    case Action::Misuse:
      write(stderr, tirmo::options::misuseText(command), traits);
      return tirmo::options::kMisuseStatus;
    case Action::Run:
      break;
  }
  return std::nullopt;
}

// The exit status of a failure that is the program's own, reported on one line; 2 is the command
// line's misuse and the answers' output that could not be written.
constexpr int kFailureStatus = 1;
constexpr int kOutputErrorStatus = 2;

// Whether everything written on standard output reached it, checked once the answer is complete,
// as GNU tools check at close: a full disk or a closed pipe shows only when the buffer goes out.
bool outputReachedItsFile() {
  std::cout.flush();
  return std::cout.good() && std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

// The one line for a failure of the system under the program: memory, descriptors, pipes.
std::string systemFailureReport(const std::error_code& error) {
  if (error == std::errc::too_many_files_open ||
      error == std::errc::too_many_files_open_in_system) {
    return std::string("tirmo: ") + translated("too many open files");
  }
  if (error == std::errc::not_enough_memory) {
    return std::string("tirmo: ") + translated("out of memory");
  }
  return "tirmo: " + formatted(translated("system error %d"), error.value());
}

// Reports a failure that may have left too little memory to make the report with: then at least
// the status tells it.
template <typename Report>
void reportFailure(Report line, const tirmo::terminal::TerminalTraits& traits) noexcept {
  try {
    report(line(), traits);
  } catch (...) {
    std::fputs("tirmo\n", stderr);
  }
}

// The program in the terminal. Every failure it can meet ends here or in main's catch, once the
// terminal and its private directory are given back by the destructors of this scope.
int runInTerminal(const tirmo::terminal::TerminalTraits& traits) {
  using namespace tirmo;
  if (!terminal::standardStreamsAreTerminal()) {
    report(std::string("tirmo: ") + translated("standard input and output must be a terminal"),
           traits);
    return 2;
  }
  if (const char* term = std::getenv("TERM"); !terminal::drawsPictures(term)) {
    report(
        "tirmo: " +
            (term != nullptr && *term != '\0'
                 ? formatted(translated("the terminal cannot move its cursor or show colours "
                                        "(TERM is \"%s\")"),
                             term)
                 : std::string(translated(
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
    return kFailureStatus;
  }
  return 0;
}

// What the command line asks for, and the program in the terminal when it asks for nothing else.
int run(int argc, char** argv, const tirmo::terminal::TerminalTraits& traits) {
  using namespace tirmo;
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  if (const auto status =
          answer(options::parseArguments(arguments.subspan(argc > 0 ? 1 : 0)), traits)) {
    if (outputReachedItsFile()) return *status;
    report(std::string("tirmo: ") + translated("cannot write to standard output"), traits);
    return kOutputErrorStatus;
  }
  return runInTerminal(traits);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tirmo;
  messages::useUserLanguage(files::programDirectory());
  // A file grown past the size limit (ulimit -f) is the write's failure, which the program
  // reports, not a signal that kills it and leaves its private directory behind.
  std::signal(SIGXFSZ, SIG_IGN);
  // A signal that ends the program from its handler runs no destructor: the private directory of
  // the directory question is removed there too.
  common::setAbruptEndAction(files::removeLivePrivateDirectory);
  const terminal::TerminalTraits traits =
      terminal::detectTraits(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"),
                             std::getenv("COLORTERM"), std::getenv("TERM"));
  // Every exception is caught here, outside the scope that owns the terminal and the private
  // directory, so both are given back before the report is written.
  try {
    return run(argc, argv, traits);
  } catch (const std::bad_alloc&) {
    reportFailure([] { return std::string("tirmo: ") + translated("out of memory"); }, traits);
  } catch (const std::system_error& failure) {
    reportFailure([&] { return systemFailureReport(failure.code()); }, traits);
  } catch (...) {
    reportFailure([] { return std::string("tirmo: ") + translated("the program cannot go on"); },
                  traits);
  }
  return kFailureStatus;
}

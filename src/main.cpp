// tirmo: works out telephone charges from the tariffs in tirmo.cfg, on a full-screen text display.
// It has no settings: the locale and colour variables of the environment only choose how the
// terminal is driven and the language of the messages outside the screens. The command line is
// read first and, when it asks for anything but the program itself, answered without touching the
// terminal.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "check/tariff_check.h"
#include "common/abrupt_end.h"
#include "common/failure.h"
#include "common/utf16.h"
#include "control/cycle.h"
#include "files/file_system.h"
#include "files/private_directory.h"
#include "messages/messages.h"
#include "options/options.h"
#include "screen/text_console.h"
#include "shell/command_interpreter.h"
#include "terminal/system_terminal.h"
#if defined(TIRMO_PLATFORM_POSIX)
#include "files/text_conversion.h"
#include "terminal/posix_locale.h"
#endif

namespace {

using tirmo::messages::formatted;
using tirmo::messages::translated;
using tirmo::terminal::writeText;

#if defined(TIRMO_PLATFORM_WINDOWS)
constexpr auto kSystem = tirmo::options::System::Windows;
#else
constexpr auto kSystem = tirmo::options::System::Posix;
#endif

// Every line the program writes on standard error of its own, its name before the message.
void report(std::string_view message, const tirmo::terminal::TerminalTraits& traits) {
  writeText(stderr, tirmo::messages::programLine(message), traits);
}

// The checker's report, already in the streams' character set, sent to the stream at each flush.
tirmo::check::ReportOutput reportTo(std::FILE* stream) {
  return {{}, [stream](std::string_view bytes) {
            tirmo::terminal::writeInStreamCharset(stream, bytes);
            std::fflush(stream);
          }};
}

// The exit status of what the command line asks for, when it is not the program itself.
std::optional<int> answer(const tirmo::options::Command& command,
                          const tirmo::terminal::TerminalTraits& traits) {
  using tirmo::options::Action;
  switch (command.action) {
    case Action::Help:
      writeText(stdout, tirmo::options::helpText(kSystem), traits);
      return 0;
    case Action::Version:
      writeText(stdout, tirmo::options::versionText(), traits);
      return 0;
    case Action::Check: {
      // The report is the checker's own texts, file names and file text, which it writes in the
      // streams' character set; each file's part goes out as soon as it is complete.
      tirmo::check::ReportOutput report = reportTo(stdout);
      tirmo::check::ReportOutput problems = reportTo(stderr);
      tirmo::check::OutputForm form{&tirmo::terminal::streamCharset(traits),
                                    [&traits](std::string_view utf8) {
                                      return tirmo::terminal::inStreamCharset(utf8, traits);
                                    },
                                    tirmo::terminal::kUsersShell};
      return tirmo::check::checkTariffFiles(
          command.files, {.output = form, .strict = command.strict, .quiet = command.quiet}, report,
          problems);
    }
    case Action::Misuse:
      writeText(stderr, tirmo::options::misuseText(command), traits);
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
// Everything goes out through C's streams: the program has no C++ standard streams (<iostream>),
// whose set-up at every start builds the C++ runtime's whole classic locale, 280 KiB of the
// resident set before the first frame.
bool outputReachedItsFile() {
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

// The one line for a failure of the system under the program: memory, descriptors, pipes.
std::string systemFailureReport(const std::error_code& error) {
  if (error == std::errc::too_many_files_open ||
      error == std::errc::too_many_files_open_in_system) {
    return translated("too many open files");
  }
  if (error == std::errc::not_enough_memory) {
    return translated("out of memory");
  }
  return formatted(translated("system error {1}"), {std::to_string(error.value())});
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
    report(translated("standard input and output must be a terminal"), traits);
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
    return kFailureStatus;
  }
  return 0;
}

// What the command line asks for, and the program in the terminal when it asks for nothing else.
int run(int argc, char** argv, const tirmo::terminal::TerminalTraits& traits) {
  using namespace tirmo;
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  if (const auto status =
          answer(options::parseArguments(arguments.subspan(argc > 0 ? 1 : 0), kSystem), traits)) {
    if (outputReachedItsFile()) return *status;
    report(translated("cannot write to standard output"), traits);
    return kOutputErrorStatus;
  }
  return runInTerminal(traits);
}

}  // namespace

namespace {

int start(int argc, char** argv) {
  using namespace tirmo;
#if defined(SIGXFSZ)
  // A file grown past the size limit (ulimit -f) is the write's failure, which the program
  // reports, not a signal that kills it and leaves its private directory behind.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // A signal that ends the program from its handler runs no destructor: the private directory of
  // the directory question is removed there too.
  common::setAbruptEndAction(files::removeLivePrivateDirectory);
#if defined(TIRMO_PLATFORM_POSIX)
  // A name typed at the directory question reaches the file system in the locale's own letters,
  // as a shell in that terminal would name it.
  files::takeNamesInCharacterSet(terminal::convertedCharacterSet);
#endif
  const terminal::TerminalTraits traits = terminal::systemTraits();
  // Every exception is caught here, outside the scope that owns the terminal and the private
  // directory, so both are given back before the report is written.
  try {
    return run(argc, argv, traits);
  } catch (const common::FatalFailure& failure) {
    // The terminal could not be taken over; what was changed of it is back.
    reportFailure([&] { return failure.report; }, traits);
  } catch (const std::bad_alloc&) {
    reportFailure([] { return std::string(translated("out of memory")); }, traits);
  } catch (const std::system_error& failure) {
    reportFailure([&] { return systemFailureReport(failure.code()); }, traits);
  } catch (...) {
    reportFailure([] { return std::string(translated("the program cannot go on")); }, traits);
  }
  return kFailureStatus;
}

}  // namespace

#if defined(TIRMO_PLATFORM_WINDOWS)
// The command line as the system holds it, in UTF-16, and in UTF-8 from here on: through a narrow
// main it would go through the ANSI code page, which has no letter for most names (Ω) and makes
// others into a look-alike (Omega.cfg for Ωmega.cfg).
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    const std::wstring_view argument(argv[i]);
    arguments.push_back(
        tirmo::common::utf16::toUtf8(std::u16string(argument.begin(), argument.end())));
  }
  std::vector<char*> pointers;
  for (std::string& argument : arguments)
    pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return start(argc, pointers.data());
}
#else
int main(int argc, char** argv) {
  return start(argc, argv);
}
#endif

/*
 * Runs a program in a tmux server of its own and reads back what its screen shows. The constructor
 * writes a bash script into a private harness directory and starts it in a detached session; the
 * script leaves small files there, such as pid and status, which the waiting methods poll. Keys go
 * in through send-keys. capture turns the pane into an 80x25 image from tmux's text and colours,
 * filling in blanks it leaves out from a replay of the recorded output, and differencesFromModel
 * holds that image against an expected one.
 */
#include "support/tmux.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "common/cp437.h"
#include "support/emulated_terminal.h"
#include "support/golden.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "support/text_mode_colours.h"

extern char** environ;

namespace tirmo::testing {
namespace {

using namespace std::chrono_literals;
constexpr auto kPollInterval = 10ms;
// One name serves all panes, because each has its own server behind its own socket.
constexpr std::string_view kSession = "tirmo";

// Inside single quotes the shell leaves everything alone but the quote itself, which is written by
// closing the quotes, escaping one and opening them again: it's becomes 'it'\''s'.
std::string shellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A file that is not there reads as an empty string, which the polling methods take as "not yet".
std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  return text;
}

// Runs a program without a shell and returns its exit status and what it wrote on standard output
// and standard error. tmux itself is run in a UTF-8 locale, whatever the test's, and away from
// any tmux the tests may be run inside.
std::pair<int, std::string> run(const std::vector<std::string>& arguments) {
  std::vector<std::string> environment{"LC_ALL=C.UTF-8"};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable = *entry;
    // The inherited LC_ALL is dropped because the list already holds one.
    if (!variable.starts_with("LC_ALL=") && !variable.starts_with("TMUX=")) {
      environment.emplace_back(variable);
    }
  }
  ProcessResult result = runProcess(arguments, environment, Errors::WithOutput);
  return {result.status, std::move(result.output)};
}

// The rendition while a capture is read: a colour is the terminal's default or a 24-bit one.
struct Rendition {
  std::optional<std::uint32_t> foreground;
  std::optional<std::uint32_t> background;
  bool blink = false;
};

// Applies one SGR sequence's parameters; what the grid cannot hold is told in problems.
void applyGraphicRendition(std::string_view parameters, Rendition& rendition,
                           std::string& problems) {
  std::vector<int> values;
  std::istringstream fields{std::string(parameters)};
  for (std::string field; std::getline(fields, field, ';');) {
    // An empty field counts as 0, as SGR has it, and so does an empty parameter list below: ESC [
    // m is a reset.
    values.push_back(field.empty() ? 0 : std::stoi(field));
  }
  if (values.empty()) values.push_back(0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int value = values[i];
    if (value == 0) {
      rendition = {};
    } else if (value == 5) {
      rendition.blink = true;
    } else if (value == 25) {
      rendition.blink = false;
    } else if (value == 39) {
      rendition.foreground.reset();
    } else if (value == 49) {
      rendition.background.reset();
    } else if ((value == 38 || value == 48) && i + 4 < values.size() && values[i + 1] == 2) {
      // 38;2;170;85;0 gives 0xAA5500 as the foreground. The condition has made sure that all three
      // components are there.
      const auto rgb =
          static_cast<std::uint32_t>((values[i + 2] << 16) | (values[i + 3] << 8) | values[i + 4]);
      (value == 38 ? rendition.foreground : rendition.background) = rgb;
      // Passes over the 2 and the three components, so that they are not read as parameters
      // themselves; the loop's own step leaves the introducer.
      i += 4;
    } else {
      problems +=
          "SGR parameter " + std::to_string(value) + " in \"" + std::string(parameters) + "\"\n";
    }
  }
}

// Pads with zeros to at least the given number of digits: 0x1F with 4 gives 001F.
std::string hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// The attribute byte of a rendition; default colours read as 7 on 0.
std::uint8_t attributeOf(const Rendition& rendition, std::string& problems,
                         std::string_view where) {
  int foreground = 7;
  int background = 0;
  if (rendition.foreground) {
    if (const auto number = cgaNumber(*rendition.foreground)) {
      foreground = *number;
    } else {
      problems += std::string(where) + ": foreground " + hex(*rendition.foreground, 6) +
                  " is no text-mode colour\n";
    }
  }
  if (rendition.background) {
    const auto number = cgaNumber(*rendition.background);
    // The attribute byte has three bits for the background, since its top bit is blink, so a
    // bright colour is reported instead of being cut down.
    if (number && *number < 8) {
      background = *number;
    } else {
      problems += std::string(where) + ": background " + hex(*rendition.background, 6) +
                  " is no text-mode background\n";
    }
  }
  // 9 on 1 gives 0x19, and 0x99 when it blinks.
  return static_cast<std::uint8_t>(foreground | background << 4 | (rendition.blink ? 0x80 : 0));
}

// capture-pane -e: rows of UTF-8 text with SGR sequences, the rendition carried from row to row.
void parseRows(std::string_view captured, PaneScreen& pane, std::vector<bool>& told) {
  Rendition rendition;
  int row = 0;
  while (!captured.empty() && row < pane.rows) {
    ++row;
    // The last row may have no line end; find then gives npos, which is cut to the length that is
    // left.
    const auto end = std::min(captured.find('\n'), captured.size());
    std::string_view line = captured.substr(0, end);
    captured.remove_prefix(std::min(end + 1, captured.size()));
    std::string plain;
    int column = 0;
    while (!line.empty()) {
      if (line.starts_with("\x1b[")) {
        // The search for the final byte starts after the two introducing bytes, because the [ is
        // itself in the set and would end the sequence at once.
        const auto final = line.find_first_of(
            "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", 2);
        // A sequence without its final byte takes the rest of the row with it.
        if (final == std::string_view::npos) break;
        if (line[final] == 'm')
          applyGraphicRendition(line.substr(2, final - 2), rendition, pane.problems);
        // Sequences other than SGR are passed over without effect.
        line.remove_prefix(final + 1);
        continue;
      }
      char32_t codePoint = 0;
      const std::size_t length = common::cp437::decodeUtf8(line, codePoint);
      // With no length to step over, reading cannot go on in this row; the cells after it stay
      // untold.
      if (length == 0) {
        pane.problems += "row " + std::to_string(row) + ": bytes that are not UTF-8\n";
        break;
      }
      // The plain text is kept before the grid's limits are checked, so a pane larger than 80x25
      // has its whole rows in text while the image holds the part that fits.
      plain.append(line.substr(0, length));
      line.remove_prefix(length);
      ++column;
      if (row > display::kRows || column > display::kColumns) continue;
      const std::string where = "row " + std::to_string(row) + " column " + std::to_string(column);
      std::uint8_t character = common::cp437::fromCodePoint(codePoint);
      // A lookup that gives 0 is taken as a character the code page lacks; a blank is exempt and
      // gets its code below.
      if (character == 0 && codePoint != U' ') {
        pane.problems += where + ": U+" + hex(codePoint, 4) + " is not in code page 437\n";
      }
      if (codePoint == U' ') character = ' ';
      display::Cell& cell = pane.image.at(row, column);
      cell = {character, attributeOf(rendition, pane.problems, where)};
      // Cells are counted row by row from 0: row 2, column 1 is index 80. A cell marked here is
      // left alone when capture fills in blanks from the replay.
      told[static_cast<std::size_t>((row - 1) * display::kColumns + column - 1)] = true;
      pane.defaultColours[static_cast<std::size_t>((row - 1) * display::kColumns + column - 1)] =
          !rendition.foreground && !rendition.background && !rendition.blink;
    }
    // Trailing blanks go, so that a row's text does not depend on how many of them tmux gave.
    while (!plain.empty() && plain.back() == ' ')
      plain.pop_back();
    pane.text.push_back(plain);
  }
}

}  // namespace

// Rows and columns count from 1 and must lie within the 80x25 grid, even where the pane is larger,
// since the index is not checked.
bool PaneScreen::inDefaultColours(int row, int column) const {
  return defaultColours[static_cast<std::size_t>((row - 1) * display::kColumns + column - 1)];
}

// A space in a colour of its own already counts as a picture, and so does a capture with anything
// in problems, so that waiting for the first picture ends there too.
bool PaneScreen::blank() const {
  for (int row = 1; row <= display::kRows; ++row) {
    for (int column = 1; column <= display::kColumns; ++column) {
      if (image.at(row, column).character != ' ' || !inDefaultColours(row, column)) return false;
    }
  }
  return problems.empty();
}

// The size at the start is kept because capture begins its replay with it and applies later
// changes in turn.
TmuxPane::TmuxPane(PaneOptions options) : columns_(options.columns), rows_(options.rows) {
  harness_ = newDirectory(std::filesystem::temp_directory_path(), "tirmo-tmux-");
  const std::string h = shellQuote(harness_.string());
  // The program runs as the pane's foreground process; its pid is the inner shell's, which execs
  // it (in a cross build, the emulator that runs it). The shell's own messages (one for a program
  // ended by a signal) go nowhere, so that the pane shows only what the program left; bash, because
  // dash writes that one to the terminal whatever its streams are. The status file appears last,
  // once the settings after the program are kept.
  std::ofstream script(harness_ / "run.sh");
  // The script's own pid goes into wrapper for the destructor. Once piping exists, the pane's
  // streams are put aside as 3 and 4 and the script's own go to /dev/null; stty still finds the
  // terminal on standard input.
  script << "echo $$ > " << h << "/wrapper\n"
         << "while [ ! -e " << h << "/piping ]; do sleep 0.01; done\n"
         << "exec 3>&1 4>&2 >/dev/null 2>&1\n"
         << "stty -g > " << h << "/before\n";
  // A program in the console harness keeps the console's state here.
  script << "export TIRMO_HARNESS=" << h << '\n';
  for (const auto& variable : options.environment)
    script << "export " << shellQuote(variable) << '\n';
  // These come after the exports, so a name given in both lists ends up unset.
  for (const auto& name : options.unset)
    script << "unset " << name << '\n';
  // The job runner stands before the inner sh, so that shell and the program it becomes are both
  // in the job's process group.
  if (options.asJob) {
    for (const std::string& word : builtProgramCommand(TIRMO_RUN_AS_JOB))
      script << shellQuote(word) << ' ';
    if (options.orphaned) script << "--orphaned ";
  }
  // The prelude runs in the inner shell after the pid is written; if it fails, the program is not
  // started and its status is the one kept.
  const std::string prelude = options.prelude.empty() ? "" : options.prelude + " && ";
  // In the inner shell $0 is tirmo and $1 the harness directory; after the shift, "$@" is the
  // program's words. The pid is written under another name and moved into place, so that a poller
  // cannot read half of it.
  script << "sh -c "
         << shellQuote("echo $$ > \"$1/pid.new\" && mv \"$1/pid.new\" \"$1/pid\" && shift && " +
                       prelude + "exec \"$@\"")
         << " tirmo " << h;
  // setsid becomes the first word that exec runs: the program gets a session without a controlling
  // terminal, though its streams still lead to the pane.
  if (!options.controllingTerminal) script << " setsid";
  // TIRMO_PROGRAM replaces the main program alone; other programs are started as they were built.
  const std::vector<std::string> program =
      options.program == TIRMO_BINARY ? programCommand() : builtProgramCommand(options.program);
  for (const std::string& word : program)
    script << ' ' << shellQuote(word);
  for (const std::string& word : options.arguments)
    script << ' ' << shellQuote(word);
  // The pane's streams are given back and the spare copies closed; the caller's redirections
  // follow, so they win. The exit status must be taken before stty changes $?. The final sleep
  // keeps the pane alive for later captures, and exec keeps the pid in wrapper true.
  script << " >&3 2>&4 3>&- 4>&- " << options.redirections << '\n'
         << "echo $? > " << h << "/status.new\n"
         << "stty -g > " << h << "/after\n"
         << "mv " << h << "/status.new " << h << "/status\n"
         << "exec sleep 100000\n";
  // Closing flushes the script to disk before tmux starts bash on it.
  script.close();
  // The list opens with -f, an option of tmux itself rather than of a command, so it has to stay
  // in front of new-session. /dev/null as configuration keeps the user's own settings out.
  std::vector<std::string> arguments{"-f",          "/dev/null",
                                     "new-session", "-d",
                                     "-s",          std::string(kSession),
                                     "-x",          std::to_string(options.columns),
                                     "-y",          std::to_string(options.rows),
                                     "-c",          options.workingDirectory.string()};
  std::vector<std::string> environment{"TERM=tmux-256color", "COLORTERM=truecolor",
                                       "LC_ALL=C.UTF-8"};
  for (const auto& variable : environment) {
    arguments.push_back("-e");
    arguments.push_back(variable);
  }
  arguments.push_back("exec bash " + shellQuote((harness_ / "run.sh").string()));
  for (std::string_view option :
       {"escape-time 0", "default-terminal tmux-256color", "window-size manual"}) {
    // Splits at the first blank into name and value. Each ";" is an argument of its own that
    // separates tmux commands, so session, options and pipe are set up in one call.
    const auto blank = option.find(' ');
    arguments.insert(arguments.end(), {";", "set", "-g", std::string(option.substr(0, blank)),
                                       std::string(option.substr(blank + 1))});
  }
  // The wrapper waits for the pipe, so that the output is kept from the program's first byte.
  arguments.insert(arguments.end(), {";", "pipe-pane", "-O", "-t", std::string(kSession),
                                     "touch " + h + "/piping; exec cat > " + h + "/output"});
  tmux(arguments);
}

TmuxPane::~TmuxPane() {
  // The wrapper first, so that nothing writes into the harness directory while it is removed.
  const std::string wrapper = readFile(harness_ / "wrapper");
  // readFile gives an empty string when the script never got as far as its pid; stol would throw
  // on it.
  if (!wrapper.empty()) ::kill(static_cast<pid_t>(std::stol(wrapper)), SIGKILL);
  const std::string pid = readFile(harness_ / "pid");
  // Once status exists the program has been waited for and its pid may belong to another process,
  // so it is not signalled.
  if (!pid.empty() && !std::filesystem::exists(harness_ / "status")) {
    ::kill(static_cast<pid_t>(std::stol(pid)), SIGKILL);
  }
  // tmux throws when the command fails, for example with the server already gone, and nothing may
  // leave a destructor.
  try {
    tmux({"kill-server"});
  } catch (const std::exception&) {
  }
  std::error_code ignored;
  std::filesystem::remove_all(harness_, ignored);
}

// The socket in the harness directory selects this pane's server. A command that fails throws with
// its full words and what tmux printed.
std::string TmuxPane::tmux(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), {"tmux", "-S", (harness_ / "socket").string()});
  auto [status, output] = run(arguments);
  if (status != 0) {
    std::string command;
    for (const auto& argument : arguments)
      command += argument + ' ';
    throw std::runtime_error(command + "failed: " + output);
  }
  return output;
}

// With -l the text is sent as it stands, so "Enter" types five letters, and -- lets it begin with
// a dash.
void TmuxPane::type(std::string_view text) {
  tmux({"send-keys", "-t", std::string(kSession), "-l", "--", std::string(text)});
}

// Takes code page 437 characters. Runs of ordinary ones are gathered and sent together as UTF-8:
// "ab" and a carriage return become one type of "ab" and one press of Enter.
void TmuxPane::typeKeys(std::string_view keys) {
  std::string literal;
  auto flush = [&] {
    if (!literal.empty()) type(common::cp437::toUtf8(literal));
    literal.clear();
  };
  for (char key : keys) {
    const char* name = key == '\r' ? "Enter" : key == 27 ? "Escape" : key == 8 ? "BSpace" : nullptr;
    if (name == nullptr) {
      literal += key;
      continue;
    }
    // What was gathered must go before the named key, or the keys would arrive out of order.
    flush();
    press(name);
  }
  flush();
}

// Without -l tmux looks the word up as a key name, such as Escape or Enter.
void TmuxPane::press(std::string_view keyName) {
  tmux({"send-keys", "-t", std::string(kSession), std::string(keyName)});
}

// Both sends and the pause go in one tmux command line, so the server itself keeps the pause and
// no start of another tmux client is added to it. A pause of 25 ms becomes "sleep 0.025".
void TmuxPane::pressThenType(std::string_view keyName, std::chrono::milliseconds pause,
                             std::string_view text) {
  char sleep[32];
  std::snprintf(sleep, sizeof sleep, "sleep %.3f", static_cast<double>(pause.count()) / 1000);
  tmux({"send-keys", "-t", std::string(kSession), std::string(keyName), ";", "run-shell", sleep,
        ";", "send-keys", "-t", std::string(kSession), "-l", "--", std::string(text)});
}

// -H takes hexadecimal codes, so bytes that form no valid text can be sent: ESC [ A goes as 1B 5B
// 41. The cast to unsigned char keeps a byte such as C3 from widening to FFFFFFC3.
void TmuxPane::typeBytes(std::string_view bytes) {
  std::vector<std::string> arguments{"send-keys", "-t", std::string(kSession), "-H"};
  for (const char byte : bytes)
    arguments.push_back(hex(static_cast<unsigned char>(byte), 2));
  tmux(arguments);
}

std::string TmuxPane::paneTty() const {
  return trimmed(tmux({"display-message", "-p", "-t", std::string(kSession), "#{pane_tty}"}));
}

// Writes to the terminal device itself, so the pane shows the bytes as though a program in it had
// written them, and without the program under test knowing.
void TmuxPane::writeOver(std::string_view bytes) const {
  std::ofstream terminal(paneTty(), std::ios::binary);
  terminal.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// TCOOFF suspends output on the terminal, so that a program writing to it comes to block; TCOON
// lets it go on. O_NOCTTY keeps the terminal from becoming this process's controlling one.
void TmuxPane::holdOutput(bool held) const {
  const int terminal = ::open(paneTty().c_str(), O_RDWR | O_NOCTTY);
  if (terminal < 0 || ::tcflow(terminal, held ? TCOOFF : TCOON) != 0) {
    throw std::runtime_error("the pane's terminal cannot be held");
  }
  ::close(terminal);
}

void TmuxPane::resize(int columns, int rows) {
  // The offset is taken before the window changes: output up to here is replayed at the old size
  // and what follows at the new one.
  sizeChanges_.push_back({outputBytes(), columns, rows});
  tmux({"resize-window", "-t", std::string(kSession), "-x", std::to_string(columns), "-y",
        std::to_string(rows)});
}

std::uintmax_t TmuxPane::outputBytes() const {
  std::error_code unknown;
  const std::uintmax_t written = std::filesystem::file_size(harness_ / "output", unknown);
  // Before the pipe has made the file there is no output, so an unknown size counts as 0.
  return unknown ? 0 : written;
}

// The file is read before the clock is looked at, so even a wait of zero finds a pid that is
// already there.
std::optional<pid_t> TmuxPane::programId(std::chrono::milliseconds wait) const {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const std::string pid = readFile(harness_ / "pid");
    if (!pid.empty()) return static_cast<pid_t>(std::stol(pid));
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

void TmuxPane::signal(int signal) {
  const auto pid = programId(kTerminalWait);
  if (!pid) throw std::runtime_error("the program never started");
  ::kill(*pid, signal);
}

// Asks from outside, while the program runs, in the same stty -g form as the kept settings, so
// that the strings can be compared directly.
std::string TmuxPane::settingsNow() const {
  return trimmed(run({"stty", "-g", "-F", paneTty()}).second);
}

PaneScreen TmuxPane::capture() const {
  // One tmux command line, so the cursor and the cells are read at the same moment.
  const std::string output =
      tmux({"display-message", "-p", "-t", std::string(kSession),
            "#{pane_width} #{pane_height} #{cursor_x} #{cursor_y} #{cursor_flag} #{wrap_flag}", ";",
            "capture-pane", "-p", "-e", "-N", "-t", std::string(kSession)});
  PaneScreen pane;
  const auto firstLine = output.find('\n');
  std::istringstream header(output.substr(0, firstLine));
  int cursorFlag = 0;
  int wrapFlag = 0;
  header >> pane.columns >> pane.rows >> pane.cursorColumn >> pane.cursorRow >> cursorFlag >>
      wrapFlag;
  pane.autowrap = wrapFlag != 0;
  // tmux counts the cursor from 0, the screen image from 1.
  ++pane.cursorColumn;
  ++pane.cursorRow;
  pane.cursorVisible = cursorFlag != 0;
  // A larger pane may have its cursor outside the grid; the image gets the nearest place within
  // it, while the pane keeps the true one.
  pane.image.cursorRow = std::min(pane.cursorRow, display::kRows);
  pane.image.cursorColumn = std::min(pane.cursorColumn, display::kColumns);
  pane.image.cursorVisible = pane.cursorVisible;
  // Cells the capture does not mention start as blanks in default colours, 7 on 0.
  pane.image.cells.fill(display::Cell{' ', 0x07});
  pane.defaultColours.assign(pane.image.cells.size(), true);
  std::vector<bool> told(pane.image.cells.size(), false);
  parseRows(std::string_view(output).substr(firstLine + 1), pane, told);

  // The blanks tmux does not tell, from the program's output replayed at the sizes it was
  // written for.
  EmulatedTerminal replayed({true, terminal::ColourDepth::TrueColour}, rows_, columns_);
  const std::string bytes = readFile(harness_ / "output");
  std::size_t replayedUpTo = 0;
  // With one change at offset 500 and 800 bytes of output, bytes 0 to 499 are replayed at the
  // first size and the remaining 300 after the resize.
  for (const SizeChange& change : sizeChanges_) {
    if (change.offset > bytes.size()) break;
    replayed.replay(std::string_view(bytes).substr(replayedUpTo, change.offset - replayedUpTo));
    replayedUpTo = change.offset;
    replayed.resize(change.rows, change.columns);
  }
  replayed.replay(std::string_view(bytes).substr(replayedUpTo));
  for (int row = 1; row <= std::min(pane.rows, display::kRows); ++row) {
    for (int column = 1; column <= std::min(pane.columns, display::kColumns); ++column) {
      const auto index = static_cast<std::size_t>((row - 1) * display::kColumns + column - 1);
      // What tmux told goes before the replay, which serves the remaining cells alone.
      if (told[index]) continue;
      if (const auto background = replayed.background(row, column)) {
        // A blank on background 1 becomes 0x17; the 7 is a filler, as a blank shows no foreground.
        pane.image.cells[index].attribute = static_cast<std::uint8_t>(0x07 | *background << 4);
        pane.defaultColours[index] = false;
      }
    }
  }
  return pane;
}

// Returns the last capture whether or not the condition was met, so the caller has to check it
// again. The condition sees each capture once, in order, which waitUntilSettled relies on.
PaneScreen TmuxPane::waitFor(const std::function<bool(const PaneScreen&)>& done,
                             std::chrono::milliseconds wait) const {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    PaneScreen pane = capture();
    if (done(pane) || std::chrono::steady_clock::now() > deadline) return pane;
    std::this_thread::sleep_for(kPollInterval);
  }
}

PaneScreen TmuxPane::waitForFirstPicture() const {
  return waitFor([](const PaneScreen& pane) { return !pane.blank(); });
}

// Settled means that two captures in a row agree in image, text and default colours. A program
// that rests between two writes for longer than the gap between captures passes as settled too.
PaneScreen TmuxPane::waitUntilSettled(std::chrono::milliseconds wait) const {
  std::optional<PaneScreen> last;
  return waitFor(
      [&](const PaneScreen& pane) {
        // The first capture has nothing to be compared with, so at least two are taken.
        const bool same = last && last->image == pane.image && last->text == pane.text &&
                          last->defaultColours == pane.defaultColours;
        last = pane;
        return same;
      },
      wait);
}

// The status is moved into place complete, so a file with content holds the whole number; none
// means that the program was still running at the deadline.
std::optional<int> TmuxPane::waitForExit(std::chrono::milliseconds wait) const {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const std::string status = readFile(harness_ / "status");
    if (!status.empty()) return std::stoi(status);
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

// With the console's state, where the program ran in the console harness.
std::string TmuxPane::settingsBefore() const {
  // Outside the console harness console-before is missing and adds nothing.
  return trimmed(readFile(harness_ / "before")) + readFile(harness_ / "console-before");
}

// Complete once waitForExit has given a status, because the script writes these settings before it
// puts status in place.
std::string TmuxPane::settingsAfter() const {
  return trimmed(readFile(harness_ / "after")) + readFile(harness_ / "console-after");
}

std::string TmuxPane::consoleBefore() const {
  return readFile(harness_ / "console-before");
}

// An empty result means that the pane matches the model; anything the capture could not read comes
// first and so counts as a difference.
std::string differencesFromModel(const display::ScreenImage& model, const PaneScreen& pane,
                                 bool compareCursor) {
  // The console's code 0 is shown as a blank, the one character that does not read back as itself.
  display::ScreenImage expected = model;
  for (auto& cell : expected.cells) {
    if (cell.character == 0) cell.character = ' ';
  }
  std::string differences = pane.problems;
  // Where the model hides the cursor its position does not matter, so it is left out here and just
  // its visibility is checked below.
  differences += describeDifferences(expected, blanksAsExpected(expected, pane.image),
                                     compareCursor && model.cursorVisible);
  if (compareCursor && !model.cursorVisible && pane.cursorVisible) {
    differences += "cursor: shown, expected hidden\n";
  }
  return differences;
}

}  // namespace tirmo::testing

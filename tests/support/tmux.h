// The program in a real terminal: a tmux server of the test's own (its own socket, so it never
// meets a user's tmux) runs the built binary in a pane, types keys into it, and reads the pane
// back with its colours as the console model's grid, so that what the user would see can be
// compared with golden screens and with the model's own picture.
//
// The pane runs a small wrapper that keeps `stty -g` from before and after the program and its
// exit status, so that a test can tell the terminal was given back as it was found. tmux does not
// report the cells past the last one written on a row, though it shows the background they were
// erased in; for those the program's output, piped out of the pane from its start, is replayed
// through a terminal emulator.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/screen_image.h"

namespace tirmo::testing {

inline constexpr std::chrono::milliseconds kTerminalWait{10000};

// A pane as read back.
struct PaneScreen {
  int columns = 0;
  int rows = 0;
  // The pane's top left 25 by 80 cells: characters as code page 437 bytes, colours as text-mode
  // attributes. A cell in the terminal's default colours reads as 7 on 0 and is marked in
  // defaultColours; the cursor is the terminal's, where it falls inside the grid.
  display::ScreenImage image;
  std::vector<bool> defaultColours;
  int cursorRow = 1;  // 1-based, in the whole pane
  int cursorColumn = 1;
  bool cursorVisible = false;
  bool autowrap = true;  // characters past the last column go on to the next row
  // Each row of the whole pane as plain UTF-8, blanks at its end dropped.
  std::vector<std::string> text;
  // What the grid cannot hold: colours outside the 16 of text mode, characters outside code page
  // 437. Empty when the pane is a picture the console could have made.
  std::string problems;

  bool inDefaultColours(int row, int column) const;
  // Every cell blank in the terminal's default colours.
  bool blank() const;
};

struct PaneOptions {
  std::filesystem::path workingDirectory;  // the program starts here
  // The build of the program that runs: TIRMO_UNSANITIZED_BINARY for a limit on memory or
  // descriptors, TIRMO_INSTALLED_PROGRAM for one with its catalogues. The built one is started
  // by programCommand(), so TIRMO_PROGRAM can name another (the Windows build under Wine).
  std::string program = TIRMO_BINARY;
  int columns = display::kColumns;
  int rows = display::kRows;
  std::vector<std::string> environment;  // more NAME=value for the program, TERM too
  std::vector<std::string> unset;        // variables the program does not get
  std::vector<std::string> arguments;    // the program's command line after its name
  std::string redirections;              // shell redirections of the program's streams
  // The program as a job of a shell with job control, in a process group of its own that a parent
  // waits on, so that a stop from outside stops it. Otherwise it is the window's own command (as
  // `xterm -e`, `ssh -t`, `tmux new 'exec ...'` run it): its process group has no parent in the
  // session outside it, and the kernel discards a stop from outside.
  bool asJob = false;
  // With asJob: the job left in the background by a shell that has gone (run_as_job --orphaned),
  // which the terminal refuses every change of its settings.
  bool orphaned = false;
  // False: the program runs in a session of its own (as setsid starts it), with no controlling
  // terminal, its streams still the pane's.
  bool controllingTerminal = true;
  // Shell commands run in the program's own shell just before it starts, once the harness has
  // written everything it keeps in files: a limit ("ulimit -f 0"), a directory to start in.
  std::string prelude;
};

class TmuxPane {
 public:
  // Starts the server and the program in its pane.
  explicit TmuxPane(PaneOptions options);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  void type(std::string_view text);  // literal characters, UTF-8
  // Keys as the console reads them, code page 437: Enter, Esc and Backspace by their key names,
  // so that an Esc is never read together with the keys after it; everything else literally.
  void typeKeys(std::string_view keys);
  void press(std::string_view keyName);  // a key by tmux's name: Escape, Enter, F1, Left
  // A key by name, then after a pause literal characters, timed by the tmux server itself, as a
  // slow link would split a key's sequence.
  void pressThenType(std::string_view keyName, std::chrono::milliseconds pause,
                     std::string_view text);
  // Bytes as the terminal sends them, whatever their encoding.
  void typeBytes(std::string_view bytes);
  void resize(int columns, int rows);
  void signal(int signal);  // to the program, once it runs
  // Bytes written onto the pane's screen, as another program on the terminal would write them.
  void writeOver(std::string_view bytes) const;
  // The pane's terminal takes no more output from the program while held, as under flow control
  // (Ctrl+S at the terminal) or over a stalled link.
  void holdOutput(bool held) const;

  PaneScreen capture() const;
  // How many bytes the program has written to the pane so far.
  std::uintmax_t outputBytes() const;
  // Keys typed before the program has the terminal would reach it through the line discipline
  // (Enter as a line feed, echoed); tests type once the first picture is there.
  PaneScreen waitForFirstPicture() const;
  // Reads the pane until done holds or the wait is over; returns the last reading either way.
  PaneScreen waitFor(const std::function<bool(const PaneScreen&)>& done,
                     std::chrono::milliseconds wait = kTerminalWait) const;
  // Reads the pane until two readings in a row are the same.
  PaneScreen waitUntilSettled(std::chrono::milliseconds wait = kTerminalWait) const;

  // The program's exit status as the shell gives it (128 + n after signal n), once it has ended
  // and the settings after it are kept; nothing if it is still running when the wait is over.
  std::optional<int> waitForExit(std::chrono::milliseconds wait = kTerminalWait) const;
  // The terminal's settings (stty -g) before and after the program, and the console's state
  // where it ran in the console harness of the Windows build.
  std::string settingsBefore() const;
  std::string settingsAfter() const;
  // The console's state before the program; empty unless it ran in the console harness.
  std::string consoleBefore() const;
  // The pane terminal's settings at this moment, whoever has it.
  std::string settingsNow() const;

 private:
  std::string tmux(std::vector<std::string> arguments) const;
  std::optional<pid_t> programId(std::chrono::milliseconds wait) const;
  std::string paneTty() const;

  // Where the pane's size changed: the output up to offset was written for the size before.
  struct SizeChange {
    std::uintmax_t offset;
    int columns;
    int rows;
  };

  std::filesystem::path harness_;
  int columns_;
  int rows_;
  std::vector<SizeChange> sizeChanges_;
};

// The differences between the model's picture and the pane's, and the cursor's: where the model
// shows it, else only that it is hidden. Empty when they match.
std::string differencesFromModel(const display::ScreenImage& model, const PaneScreen& pane,
                                 bool compareCursor = true);

}  // namespace tirmo::testing

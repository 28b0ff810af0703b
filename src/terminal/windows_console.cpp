#include "terminal/windows_console.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>

#include "common/abrupt_end.h"
#include "common/failure.h"
#include "messages/messages.h"

namespace tirmo::terminal {
namespace {

// Key events alone: no echo, no line editing, Ctrl+C a key like any other, no mouse and no quick
// edit selection (which would stop the program's output while it lasts), and resizes reported.
constexpr DWORD kInputMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
// The escape sequences understood, and a line feed that only moves down, as on a terminal.
constexpr DWORD kOutputModeAdded =
    ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;

// Shared with the control handler, which Windows runs on a thread of its own. The lock is held
// for every write and for giving back; the handler takes it and never lets it go, since the
// program ends when it returns.
struct Shared {
  std::mutex lock;
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  ConsoleState saved;
  bool utf8 = false;
  bool wine = false;
  bool owned = false;   // from the take-over until giveBack
  bool active = false;  // the console is ours and not yet given back, by anyone
  bool installed = false;
  Shows shows = kCleared;
  std::terminate_handler previousTerminate = nullptr;
};
Shared shared;

// Whether every byte went out.
bool writeBytes(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 16));
    if (::WriteFile(shared.output, bytes.data(), size, &written, nullptr) == 0 || written == 0) {
      return false;  // a console that is gone takes nothing more
    }
    bytes.remove_prefix(written);
  }
  return true;
}

// Wine's console (8.0) in a Unix terminal does not read escape sequences: it keeps every character
// written, an escape sequence's too, as a cell of a buffer of its own as wide as the terminal, and
// sends the cells it changed to the terminal, which reads the sequences. Bytes reach the terminal
// as written only while they fill no more than a row of that buffer from its first column and
// hold no carriage return, line feed or backspace, which would move in the buffer rather than in
// the terminal. So each piece is written from the buffer's first column, between restoring the
// terminal's cursor (DECRC) and saving it again (DECSC), as Wine's own move to that column moves
// the terminal's cursor as well; and a carriage return, a line feed and a backspace go as the
// sequences that do the same (CHA, IND and CUB).
constexpr std::size_t kWinePiece = 48;

bool runsOnWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The length of the unit at the start of bytes that must not be split: an escape sequence, a
// UTF-8 character or one byte.
std::size_t unitLength(std::string_view bytes) {
  if (bytes[0] == kEscape && bytes.size() > 1) {
    if (bytes[1] == '[') {
      std::size_t end = 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E))
        ++end;
      return std::min(end + 1, bytes.size());
    }
    return std::min<std::size_t>(bytes[1] == '(' ? 3 : 2, bytes.size());
  }
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, bytes.size());
}

// What a control character Wine would act on in its buffer does in the terminal, as a sequence
// Wine keeps as characters; nothing for any other byte.
std::string_view wineSafeControl(char byte) {
  switch (byte) {
    case '\r':
      return kCursorToColumnOne;
    case '\n':
      return kIndex;
    case '\b':
      return kCursorLeft;
    default:
      return {};
  }
}

bool writeForWine(std::string_view bytes) {
  while (!bytes.empty()) {
    std::string piece(kRestoreCursor);
    std::size_t cells = 0;
    while (!bytes.empty() && cells < kWinePiece) {
      const std::size_t length = unitLength(bytes);
      const std::string_view control = wineSafeControl(bytes[0]);
      piece.append(control.empty() ? bytes.substr(0, length) : control);
      cells += length;
      bytes.remove_prefix(length);
    }
    piece += kSaveCursor;
    ::SetConsoleCursorPosition(shared.output, COORD{0, 0});
    if (!writeBytes(piece)) return false;
  }
  return true;
}

bool writeAll(std::string_view bytes) {
  return shared.wine ? writeForWine(bytes) : writeBytes(bytes);
}

// With the lock held; the first call gives the console back, later ones do nothing.
void restoreConsole() {
  if (!shared.active) return;
  shared.active = false;
  writeAll(givingBack(shared.shows));
  ::SetConsoleCursorInfo(shared.output, &shared.saved.cursor);
  ::SetConsoleOutputCP(shared.saved.outputCodePage);
  ::SetConsoleCP(shared.saved.inputCodePage);
  ::SetConsoleMode(shared.output, shared.saved.outputMode);
  // Keys typed meanwhile were typed for the program, not for whatever reads the console next.
  ::FlushConsoleInputBuffer(shared.input);
  ::SetConsoleMode(shared.input, shared.saved.inputMode);
}

// Wine's console in a Unix terminal leaves the terminal's own signal keys on: a Ctrl+C typed there
// comes as the control event, where Windows, with the input mode the program sets, would put the
// key into the input. On Wine that event is the key, written into the input as Windows has it,
// so that it comes in the order typed. Whether it was written.
bool typeCtrlC() {
  INPUT_RECORD records[2]{};
  for (int i = 0; i < 2; ++i) {
    records[i].EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
    key.bKeyDown = i == 0 ? TRUE : FALSE;
    key.wRepeatCount = 1;
    key.wVirtualKeyCode = 'C';
    key.uChar.UnicodeChar = 3;
    key.dwControlKeyState = LEFT_CTRL_PRESSED;
  }
  DWORD written = 0;
  return ::WriteConsoleInputW(shared.input, records, 2, &written) != 0 && written == 2;
}

// Ctrl+C or Ctrl+Break from outside (the program's own Ctrl+C is a key, on Wine too), the window
// closed, the user logging off or the system shutting down: the console is given back, and the
// default handler that comes next ends the program as Windows ends any other for these events.
BOOL WINAPI onControlEvent(DWORD event) {
  shared.lock.lock();
  if (event == CTRL_C_EVENT && shared.wine && shared.active && typeCtrlC()) {
    shared.lock.unlock();
    return TRUE;
  }
  restoreConsole();
  // No destructor runs on this way out: what must not outlive the program goes now.
  common::runAbruptEndAction();
  return FALSE;
}

// With the lock held, once: the console given back, and the handlers that would give it back
// again taken away.
void release() {
  shared.owned = false;
  restoreConsole();
  if (shared.installed) ::SetConsoleCtrlHandler(onControlEvent, FALSE);
  std::set_terminate(shared.previousTerminate);
}

[[noreturn]] void restoreThenTerminate() {
  {
    const std::lock_guard held(shared.lock);
    restoreConsole();
  }
  if (shared.previousTerminate != nullptr) shared.previousTerminate();
  std::abort();
}

}  // namespace

void failConsoleCall(const char* call) {
  const std::string error = std::to_string(::GetLastError());
  throw common::FatalFailure{messages::formatted(
      messages::translated("the console refused the call {1} (Windows error {2})"), {call, error})};
}

ConsoleState consoleState() {
  ConsoleState state;
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ::GetConsoleMode(input, &state.inputMode);
  ::GetConsoleMode(output, &state.outputMode);
  state.inputCodePage = ::GetConsoleCP();
  state.outputCodePage = ::GetConsoleOutputCP();
  ::GetConsoleCursorInfo(output, &state.cursor);
  return state;
}

WindowsConsole::WindowsConsole() {
  const std::lock_guard held(shared.lock);
  assert(!shared.owned && "one WindowsConsole at a time: the control handler shares its state");
  shared.input = ::GetStdHandle(STD_INPUT_HANDLE);
  shared.output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (::GetConsoleMode(shared.input, &mode) == 0 || ::GetConsoleMode(shared.output, &mode) == 0) {
    throw std::runtime_error("standard input and output are not a console");
  }
  shared.saved = consoleState();
  shared.installed = ::SetConsoleCtrlHandler(onControlEvent, TRUE) != 0;
  shared.previousTerminate = std::set_terminate(restoreThenTerminate);
  shared.shows = kCleared;
  shared.owned = true;
  shared.active = true;
  // A console that takes neither mode would echo the keys and show the escape sequences: it is
  // given back as found, as far as it was changed, and the program ends.
  const bool inputTaken = ::SetConsoleMode(shared.input, kInputMode) != 0;
  if (!inputTaken ||
      ::SetConsoleMode(shared.output, shared.saved.outputMode | kOutputModeAdded) == 0) {
    const DWORD error = ::GetLastError();
    release();
    ::SetLastError(error);
    failConsoleCall("SetConsoleMode");
  }
  shared.utf8 = ::SetConsoleOutputCP(CP_UTF8) != 0;
  shared.wine = runsOnWine();
  // The first piece restores the cursor where the program found it.
  if (shared.wine) {
    writeBytes(kSaveCursor);
    // Wine's console takes the Unix terminal's input over (no echo, no line editing) only when it
    // is first asked for input; asked here, keys typed at the first picture are not echoed.
    INPUT_RECORD record;
    DWORD count = 0;
    ::PeekConsoleInputW(shared.input, &record, 1, &count);
  }
  writeAll(kTakeOver);
  // kTakeOver hides the cursor; a console with a cursor of its own is told so too.
  CONSOLE_CURSOR_INFO hidden = shared.saved.cursor;
  hidden.bVisible = FALSE;
  ::SetConsoleCursorInfo(shared.output, &hidden);
}

bool WindowsConsole::takesUtf8() const {
  return shared.utf8;
}

void WindowsConsole::giveBack() {
  const std::lock_guard held(shared.lock);
  if (shared.owned) release();
}

bool WindowsConsole::write(std::string_view bytes, Shows shows) {
  const std::lock_guard held(shared.lock);
  if (!shared.active) return false;
  const bool whole = writeAll(bytes);
  shared.shows = shows;
  return whole;
}

void WindowsConsole::write(std::string_view bytes) {
  const std::lock_guard held(shared.lock);
  if (shared.active) writeAll(bytes);
}

void WindowsConsole::showCursor(bool visible) {
  const std::lock_guard held(shared.lock);
  if (!shared.active) return;
  CONSOLE_CURSOR_INFO cursor = shared.saved.cursor;
  cursor.bVisible = visible ? TRUE : FALSE;
  ::SetConsoleCursorInfo(shared.output, &cursor);
}

HANDLE WindowsConsole::input() const {
  return shared.input;
}

TerminalSize WindowsConsole::measureSize() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0) {
    return {display::kColumns, display::kRows};
  }
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (columns <= 0 || rows <= 0) return {display::kColumns, display::kRows};
  return {columns, rows};
}

}  // namespace tirmo::terminal

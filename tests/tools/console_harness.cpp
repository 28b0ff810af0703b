// Runs a Windows program in the console it is started in, and keeps what that console was before
// and after the program: its modes, code pages and cursor, in $TIRMO_HARNESS/console-before and
// console-after, so that a test in a terminal can tell the program gave the console back exactly
// as it found it. Ends with the program's exit status.
//
// A console that fails the program, for the row that shows how it ends: with TIRMO_HARNESS_INPUT
// set to "output" the program's standard input is the console's output handle, which is a console
// and is waited on as one, but cannot be read.
//
//   console_harness.exe PROGRAM [ARGUMENT...]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Read straight from the console, not through the standard handles, which may be redirected.
std::string consoleState() {
  const HANDLE input =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE output =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  ::GetConsoleMode(input, &inputMode);
  ::GetConsoleMode(output, &outputMode);
  ::GetConsoleCursorInfo(output, &cursor);
  ::CloseHandle(input);
  ::CloseHandle(output);
  char text[160];
  std::snprintf(text, sizeof text,
                "input mode %#lx, output mode %#lx, input code page %u, output code page %u, "
                "cursor %lu%% %s",
                inputMode, outputMode, ::GetConsoleCP(), ::GetConsoleOutputCP(), cursor.dwSize,
                cursor.bVisible ? "shown" : "hidden");
  return text;
}

void keep(const wchar_t* name, const std::string& text) {
  const wchar_t* directory = _wgetenv(L"TIRMO_HARNESS");
  if (directory == nullptr) return;
  const std::wstring path = std::wstring(directory) + L"/" + name;
  if (FILE* file = _wfopen(path.c_str(), L"wb")) {
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }
}

// The command line after the harness's own name, as the system split it.
std::wstring programCommandLine() {
  const wchar_t* line = ::GetCommandLineW();
  bool quoted = false;
  for (; *line != L'\0'; ++line) {
    if (*line == L'"') quoted = !quoted;
    if (*line == L' ' && !quoted) break;
  }
  while (*line == L' ')
    ++line;
  return line;
}

bool asked(const wchar_t* name, const wchar_t* value) {
  const wchar_t* set = _wgetenv(name);
  return set != nullptr && std::wcscmp(set, value) == 0;
}

BOOL WINAPI outlive(DWORD) {
  return TRUE;
}

}  // namespace

int main() {
  std::wstring command = programCommandLine();
  if (command.empty()) return 2;
  keep(L"console-before", consoleState());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Ctrl+C and Ctrl+Break are the program's to handle: the harness outlives them to look. (Ignoring
  // them instead would be inherited by the program.)
  ::SetConsoleCtrlHandler(outlive, TRUE);
  if (asked(L"TIRMO_HARNESS_INPUT", L"output")) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  }
  if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process) == 0) {
    return 127;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  keep(L"console-after", consoleState());
  return static_cast<int>(status);
}

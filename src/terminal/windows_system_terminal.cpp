// system_terminal.h on Windows: whether the standard streams are a console, the console's traits,
// and the program's messages written so that every letter arrives, whatever the console's code
// page and wherever the stream goes.
#include <windows.h>

#include <algorithm>

#include "common/utf16.h"
#include "messages/refusals.h"
#include "terminal/system_terminal.h"

namespace tirmo::terminal {
namespace {

void writeBytes(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 16));
    if (::WriteFile(handle, bytes.data(), size, &written, nullptr) == 0 || written == 0) return;
    bytes.remove_prefix(written);
  }
}

// The text in the console's output code page when there is a console and it is not UTF-8, a
// letter that page lacks as the page's own stand-in for it; else UTF-8.
std::string encodedForStream(const std::wstring& text) {
  const UINT codePage = ::GetConsoleOutputCP();
  if (codePage == 0 || codePage == CP_UTF8 || text.empty()) {
    return common::utf16::toUtf8(std::u16string(text.begin(), text.end()));
  }
  const int size = ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
  ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
  return bytes;
}

}  // namespace

bool standardStreamsAreTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0 &&
         ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

TerminalTraits systemTraits() {
  return consoleTraits(true);
}

// A console older than Windows 10's (1809) does not take escape sequences: it refuses the mode,
// which is given back at once either way.
std::optional<std::string> pictureRefusal() {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (::GetConsoleMode(output, &mode) == 0) return std::nullopt;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return std::nullopt;
  if (::SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
    ::SetConsoleMode(output, mode);
    return std::nullopt;
  }
  return messages::consoleWithoutEscapeSequences();
}

const common::TextCharset& streamCharset(const TerminalTraits&) {
  return common::utf8Charset();
}

std::string inStreamCharset(std::string_view utf8, const TerminalTraits&) {
  return std::string(utf8);
}

void writeInStreamCharset(std::FILE* stream, std::string_view bytes) {
  writeText(stream, bytes, {});
}

void writeText(std::FILE* stream, std::string_view utf8, const TerminalTraits&) {
  std::fflush(stream);
  const HANDLE handle = ::GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  std::wstring text;
  for (const char16_t unit : common::utf16::fromUtf8(utf8)) {
    if (unit == u'\n') text.push_back(L'\r');
    text.push_back(static_cast<wchar_t>(unit));
  }
  DWORD mode = 0;
  if (::GetConsoleMode(handle, &mode) != 0) {
    DWORD written = 0;
    ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  } else {
    writeBytes(handle, encodedForStream(text));
  }
}

}  // namespace tirmo::terminal

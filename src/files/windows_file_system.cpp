// The file system of Windows: input_file.h, file_system.h and private_directory.h through the
// wide-character (UTF-16) calls, so that every name the program holds reaches the system exactly
// and every name the system gives comes back exactly. A path's "/" and "\" both separate names,
// and one that begins with either starts at the root of the current drive, as the old file system
// had it. The system's error codes stop here, turned into the program's failures.
#include <windows.h>
// After windows.h, which they need.
#include <bcrypt.h>
#include <sddl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>

#include "common/failure.h"
#include "common/utf16.h"
#include "files/file_system.h"
#include "files/input_file.h"
#include "files/private_directory.h"

namespace tirmo::files {
namespace {

using common::FailureNumber;

std::wstring wide(const std::string& path) {
  const std::u16string units = common::utf16::fromUtf8(path);
  std::wstring result(units.begin(), units.end());
  for (wchar_t& c : result) {
    if (c == L'/') c = L'\\';
  }
  return result;
}

// A name or path the system gave, in the program's form: UTF-8 with "/" between names.
std::string narrow(std::wstring_view path) {
  std::string result = common::utf16::toUtf8(std::u16string(path.begin(), path.end()));
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

bool isMediumError(DWORD error) {
  switch (error) {
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_DEVICE_NOT_CONNECTED:
      return true;
    default:
      return false;
  }
}

bool isMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_DRIVE || error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME;
}

// The failure that an operation on a file or directory fails with, for the system's error.
[[noreturn]] void failWith(DWORD error) {
  if (isMissing(error)) common::fail(FailureNumber::FileNotFound);
  if (isMediumError(error)) common::fail(FailureNumber::DeviceError);
  common::fail(FailureNumber::PathAccess);
}

HANDLE handleOf(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

struct HandleCloser {
  void operator()(void* handle) const { ::CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// Open for nothing but looking at, following links; none when nothing can be reached there. A
// directory opens only with backup semantics, which ask for no privilege when no access is asked.
OwnedHandle openToLookAt(const std::string& path) {
  const HANDLE handle =
      ::CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  return OwnedHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

bool isRegularFile(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  return ::GetFileType(handle) == FILE_TYPE_DISK &&
         ::GetFileInformationByHandle(handle, &information) != 0 &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Opening a named pipe or a device does not wait as it may on POSIX, but reading one would: only
// a file on a disk is read.
HANDLE openRegularFile(const std::string& path) {
  const HANDLE handle = ::CreateFileW(
      wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    common::fail(isMissing(::GetLastError()) ? FailureNumber::FileNotFound
                                             : FailureNumber::PathAccess);
  }
  if (!isRegularFile(handle)) {
    ::CloseHandle(handle);
    common::fail(FailureNumber::PathAccess);
  }
  return handle;
}

// The system's message for an error, in the user's language, without its line end.
std::string systemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
  ::LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  if (message.empty()) return "Windows error " + std::to_string(error);
  return common::utf16::toUtf8(std::u16string(message.begin(), message.end()));
}

// A path fit to be named on a command line of the program's own interpreter: printable ASCII
// without a blank, as a short (8.3) name is.
bool fitForCommandLine(std::wstring_view path) {
  for (const wchar_t c : path) {
    if (c <= L' ' || c >= 0x7F) return false;
  }
  return !path.empty();
}

// The user's temporary directory; GetTempPath2W, where Windows has it, gives processes running as
// SYSTEM a directory of their own.
std::wstring userTemporaryDirectory() {
  using TempPath = DWORD(WINAPI*)(DWORD, LPWSTR);
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  auto tempPath2 = reinterpret_cast<TempPath>(
      reinterpret_cast<void*>(::GetProcAddress(kernel, "GetTempPath2W")));
  const TempPath tempPath = tempPath2 != nullptr ? tempPath2 : &::GetTempPathW;
  wchar_t path[MAX_PATH + 1];
  const DWORD length = tempPath(MAX_PATH + 1, path);
  if (length == 0 || length > MAX_PATH) return L"";
  std::wstring result(path, length);
  if (result.size() > 3 && (result.back() == L'\\' || result.back() == L'/')) result.pop_back();
  return result;
}

// A name no one can guess: 64 bits from the system's generator.
std::wstring unguessableName() {
  std::uint64_t bits = 0;
  if (::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&bits), sizeof bits,
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
    common::fail(FailureNumber::PathAccess);
  }
  std::wstring name = L"tirmo-";
  for (int shift = 60; shift >= 0; shift -= 4)
    name.push_back(L"0123456789abcdef"[(bits >> shift) & 0xF]);
  return name;
}

// Full control for the user the program runs as and no one else, inherited by what is made inside
// and not by what is above: the counterpart of a directory of mode 0700.
class OwnerOnly {
 public:
  OwnerOnly() {
    HANDLE token = nullptr;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token) == 0) return;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    auto user = std::make_unique<unsigned char[]>(size);
    wchar_t* sid = nullptr;
    if (::GetTokenInformation(token, TokenUser, user.get(), size, &size) != 0 &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid, &sid) != 0) {
      const std::wstring descriptor = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")";
      ::LocalFree(sid);
      ::ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1,
                                                             &descriptor_, nullptr);
    }
    ::CloseHandle(token);
  }
  ~OwnerOnly() { ::LocalFree(descriptor_); }
  OwnerOnly(const OwnerOnly&) = delete;
  OwnerOnly& operator=(const OwnerOnly&) = delete;

  // None when the user could not be told: then no directory is made.
  SECURITY_ATTRIBUTES* attributes() {
    if (descriptor_ == nullptr) return nullptr;
    attributes_ = {sizeof attributes_, descriptor_, FALSE};
    return &attributes_;
  }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// Everything inside directory, then directory itself. A link (a reparse point of any kind) is
// removed as itself and never followed, so nothing outside is ever touched.
void removeTree(const std::wstring& directory) {
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = ::FindFirstFileExW((directory + L"\\*").c_str(), FindExInfoBasic, &entry,
                                            FindExSearchNameMatch, nullptr, 0);
  if (listing != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring_view name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = directory + L"\\" + entry.cFileName;
      const DWORD attributes = entry.dwFileAttributes;
      if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ::SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
      }
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        ::DeleteFileW(path.c_str());
      } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        ::RemoveDirectoryW(path.c_str());
      } else {
        removeTree(path);
      }
    } while (::FindNextFileW(listing, &entry) != 0);
    ::FindClose(listing);
  }
  ::RemoveDirectoryW(directory.c_str());
}

// The pattern that lists every entry of a directory. A root (\ or X:\) and a drive's current
// directory (X:) take the * straight after them: a second \ would make \\* a network path, which
// names no directory, and the root's names could never be matched in another letter case.
std::wstring listingPattern(const std::string& directory) {
  std::wstring pattern = wide(directory.empty() ? "." : directory);
  if (pattern.back() != L'\\' && pattern.back() != L':') pattern += L'\\';
  return pattern + L'*';
}

}  // namespace

namespace {

// The bytes of a disk file from where the handle stands to its end as it is now; the most there
// can be for anything else.
std::uint64_t bytesLeft(HANDLE handle) {
  LARGE_INTEGER size{};
  LARGE_INTEGER at{};
  if (::GetFileType(handle) != FILE_TYPE_DISK || ::GetFileSizeEx(handle, &size) == 0 ||
      ::SetFilePointerEx(handle, LARGE_INTEGER{}, &at, FILE_CURRENT) == 0) {
    return UINT64_MAX;
  }
  return at.QuadPart > size.QuadPart ? 0 : static_cast<std::uint64_t>(size.QuadPart - at.QuadPart);
}

}  // namespace

InputFile::InputFile(const std::string& path)
    : handle_(reinterpret_cast<std::intptr_t>(openRegularFile(path))),
      left_(bytesLeft(handleOf(handle_))) {}

// A handle of its own, so that the close leaves standard input open.
InputFile::InputFile(StandardInput) : handle_(0) {
  HANDLE copy = nullptr;
  if (::DuplicateHandle(::GetCurrentProcess(), ::GetStdHandle(STD_INPUT_HANDLE),
                        ::GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS) == 0) {
    common::fail(FailureNumber::PathAccess);
  }
  handle_ = reinterpret_cast<std::intptr_t>(copy);
  left_ = bytesLeft(copy);
}

InputFile::~InputFile() {
  ::CloseHandle(handleOf(handle_));
}

std::size_t InputFile::readSome(char* buffer, std::size_t size) {
  DWORD count = 0;
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
  if (::ReadFile(handleOf(handle_), buffer, wanted, &count, nullptr) == 0) {
    // A pipe whose writer has closed it has reached its end, as a file has.
    if (::GetLastError() == ERROR_HANDLE_EOF || ::GetLastError() == ERROR_BROKEN_PIPE) return 0;
    common::fail(FailureNumber::DeviceError);
  }
  return count;
}

StandardInputKind standardInputKind() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return StandardInputKind::Closed;
  DWORD mode = 0;
  if (::GetConsoleMode(input, &mode) != 0) return StandardInputKind::Terminal;
  return StandardInputKind::Readable;
}

// An entry of exactly this name, as the old file system's rule asks (dos_names.h): the file system
// folds case itself and would find FONT.DAT for font.dat, so the name the directory holds is
// compared as well. A link counts itself: neither call follows it.
bool entryExists(const std::string& path) {
  const std::wstring full = wide(path);
  const std::size_t cut = full.find_last_of(L'\\');
  const std::wstring_view name =
      std::wstring_view(full).substr(cut == std::wstring::npos ? 0 : cut + 1);
  if (name.empty() || name == L"." || name == L".." || name.find_first_of(L"*?") != name.npos) {
    return name.find_first_of(L"*?") == name.npos &&
           ::GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  WIN32_FIND_DATAW entry{};
  const HANDLE found =
      ::FindFirstFileExW(full.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (found == INVALID_HANDLE_VALUE) return false;
  ::FindClose(found);
  return name == entry.cFileName;
}

std::vector<std::string> entryNames(const std::string& directory, bool* whole) {
  std::vector<std::string> names;
  if (whole != nullptr) *whole = false;
  WIN32_FIND_DATAW entry{};
  const HANDLE listing =
      ::FindFirstFileExW(listingPattern(directory).c_str(), FindExInfoBasic, &entry,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (listing == INVALID_HANDLE_VALUE) {
    // An empty drive's root has not even "." and "..".
    if (whole != nullptr) *whole = ::GetLastError() == ERROR_FILE_NOT_FOUND;
    return names;
  }
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(narrow(name));
  } while (::FindNextFileW(listing, &entry) != 0);
  if (whole != nullptr) *whole = ::GetLastError() == ERROR_NO_MORE_FILES;
  ::FindClose(listing);
  return names;
}

EntryKind entryKind(const std::string& path) {
  const OwnedHandle handle = openToLookAt(path);
  if (!handle) return EntryKind::Unreachable;
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileType(handle.get()) != FILE_TYPE_DISK ||
      ::GetFileInformationByHandle(handle.get(), &information) == 0) {
    return EntryKind::Other;
  }
  return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Directory
                                                                        : EntryKind::RegularFile;
}

std::optional<std::string> readRefusal(const std::string& path) {
  const HANDLE handle = ::CreateFileW(wide(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return systemMessage(::GetLastError());
  ::CloseHandle(handle);
  return std::nullopt;
}

std::optional<std::string> programDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return narrow(std::wstring_view(path).substr(0, path.find_last_of(L'\\')));
}

bool changeDirectory(const std::string& path) {
  return ::SetCurrentDirectoryW(wide(path).c_str()) != 0;
}

// The recovery names its batch file on a command line, so the root must be fit for one; the
// short form of a path with a blank or a letter outside ASCII in it (a user called Mäkelä) is.
std::string temporaryRoot() {
  std::wstring root = userTemporaryDirectory();
  if (!fitForCommandLine(root)) {
    wchar_t shortPath[MAX_PATH + 1];
    const DWORD length = ::GetShortPathNameW(root.c_str(), shortPath, MAX_PATH + 1);
    if (length > 0 && length <= MAX_PATH) root.assign(shortPath, length);
  }
  return narrow(root);
}

// The private directory that lives now, for removeLivePrivateDirectory: the control handler runs
// on a thread of its own, so it takes the lock the program's own thread holds while it changes
// this.
struct LivePrivateDirectory {
  std::mutex lock;
  bool live = false;
  std::wstring directory;
  std::vector<std::wstring> files;
};
LivePrivateDirectory livePrivate;

PrivateDirectory::PrivateDirectory(const std::string& root) {
  OwnerOnly access;
  if (access.attributes() == nullptr) common::fail(FailureNumber::PathAccess);
  // A name taken already is not ours, whoever made it: another is drawn.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::wstring path = wide(root) + L"\\" + unguessableName();
    if (::CreateDirectoryW(path.c_str(), access.attributes()) != 0) {
      path_ = narrow(path);
      const std::lock_guard held(livePrivate.lock);
      livePrivate.live = true;
      livePrivate.directory = path;
      livePrivate.files.clear();
      return;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) failWith(::GetLastError());
  }
  common::fail(FailureNumber::PathAccess);
}

PrivateDirectory::~PrivateDirectory() {
  removeTree(wide(path_));
  const std::lock_guard held(livePrivate.lock);
  if (livePrivate.directory == wide(path_)) livePrivate.live = false;
}

std::string PrivateDirectory::file(std::string_view name) {
  std::string path = path_ + "/" + std::string(name);
  files_.push_back(path);
  // Kept before the file can exist, so that no moment has it there unknown to the handler.
  const std::lock_guard held(livePrivate.lock);
  if (livePrivate.live && livePrivate.directory == wide(path_)) {
    livePrivate.files.push_back(wide(path));
  }
  return path;
}

void removeLivePrivateDirectory() {
  const std::lock_guard held(livePrivate.lock);
  if (!livePrivate.live) return;
  livePrivate.live = false;
  for (const std::wstring& file : livePrivate.files)
    ::DeleteFileW(file.c_str());
  ::RemoveDirectoryW(livePrivate.directory.c_str());
}

// The entry is opened as itself (FILE_FLAG_OPEN_REPARSE_POINT), and emptied only once it is known
// to be no link: what a link points to is never written, nor even opened.
void writeFile(const std::string& path, std::string_view bytes) {
  const HANDLE handle =
      ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) failWith(::GetLastError());
  const OwnedHandle file(handle);
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileInformationByHandle(handle, &information) == 0) failWith(::GetLastError());
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
      ::GetFileType(handle) != FILE_TYPE_DISK) {
    common::fail(FailureNumber::PathAccess);
  }
  if (::SetEndOfFile(handle) == 0) failWith(::GetLastError());
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
    if (::WriteFile(handle, bytes.data(), size, &written, nullptr) == 0) failWith(::GetLastError());
    if (written == 0) common::fail(FailureNumber::DeviceError);
    bytes.remove_prefix(written);
  }
}

void removeFile(const std::string& path) {
  if (::DeleteFileW(wide(path).c_str()) == 0) failWith(::GetLastError());
}

}  // namespace tirmo::files

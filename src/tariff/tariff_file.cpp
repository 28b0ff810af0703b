#include "tariff/tariff_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/failure.h"

namespace tirmo::tariff {
namespace {

using common::FailureNumber;

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kMaxLineLength = 255;
constexpr char kEndOfFile = '\x1A';  // Ctrl-Z
constexpr char kCr = '\r';
constexpr char kLf = '\n';

// The descriptor of a regular file opened for reading. The open itself must not wait, as it
// would on a pipe with no writer or on some devices; only once the file is known to be regular
// are its reads made blocking again.
int openRegularFile(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    common::fail(errno == ENOENT || errno == ENOTDIR ? common::FailureNumber::FileNotFound
                                                     : common::FailureNumber::PathAccess);
  }
  struct stat status {};
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(descriptor);
    common::fail(common::FailureNumber::PathAccess);
  }
  return descriptor;
}

void skipLineFeeds(TariffFile& file) {
  for (auto bytes = file.lookahead(); !bytes.empty() && bytes.front() == kLf;
       bytes = file.lookahead()) {
    file.take(1);
  }
}

// Whether the next read starts somewhere after a line cut at this 255th character; after any
// other character that character itself starts the next line.
bool endsFullLine(char last) {
  return last == ',' || last == ' ' || last == '\t' || last == '"' || last == kLf || last == kCr;
}

// After a line cut at its 255th character, last (already taken), the separator that may follow
// it is taken too, so that the next line begins after it.
void skipSeparatorAfter(TariffFile& file, char last) {
  switch (last) {
    case ' ':
    case '\t':
    case '"': {
      for (auto bytes = file.lookahead(); !bytes.empty() && (bytes[0] == ' ' || bytes[0] == '\t');
           bytes = file.lookahead()) {
        file.take(1);
      }
      const auto bytes = file.lookahead(2);
      if (bytes.empty()) return;
      if (bytes[0] == ',') {
        file.take(1);
      } else if (bytes[0] == kCr) {
        file.take(1);
        skipLineFeeds(file);
      } else if (bytes[0] == kLf && bytes.size() > 1 && (bytes[1] == kCr || bytes[1] == kLf)) {
        file.take(2);
        skipLineFeeds(file);
      }
      return;
    }
    case kLf: {
      const auto bytes = file.lookahead();
      if (!bytes.empty() && (bytes[0] == kCr || bytes[0] == kLf)) {
        file.take(1);
        skipLineFeeds(file);
      }
      return;
    }
    case kCr:
      skipLineFeeds(file);
      return;
    default:
      return;
  }
}

}  // namespace

TariffFile::TariffFile(const std::filesystem::path& path)
    : descriptor_(openRegularFile(path)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

TariffFile::~TariffFile() {
  ::close(descriptor_);
}

void TariffFile::fill(std::size_t wanted) {
  std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  while (end_ < wanted && !ended_) {
    const ssize_t count = ::read(descriptor_, buffer_.get() + end_, kBufferSize - end_);
    if (count < 0) {
      if (errno == EINTR) continue;
      common::fail(common::FailureNumber::DeviceError);
    }
    if (count == 0) {
      ended_ = true;
      break;
    }
    const char* const start = buffer_.get() + end_;
    const auto* const stop =
        static_cast<const char*>(std::memchr(start, kEndOfFile, static_cast<std::size_t>(count)));
    if (stop != nullptr) {
      end_ = static_cast<std::size_t>(stop - buffer_.get());
      ended_ = true;
    } else {
      end_ += static_cast<std::size_t>(count);
    }
  }
}

void readFileLine(TariffFile& file, std::string& line) {
  line.clear();
  for (;;) {
    const std::string_view bytes = file.lookahead();
    if (bytes.empty()) {
      if (line.empty()) common::fail(common::FailureNumber::InputPastEnd);
      return;
    }
    const std::string_view window = bytes.substr(0, kMaxLineLength - line.size());
    const std::size_t cr = window.find(kCr);
    if (cr == std::string_view::npos) {
      line.append(window);
      if (line.size() < kMaxLineLength) {
        file.take(window.size());
        continue;
      }
      const char last = line.back();
      file.take(endsFullLine(last) ? window.size() : window.size() - 1);
      skipSeparatorAfter(file, last);
      return;
    }
    line.append(window.substr(0, cr));
    file.take(cr + 1);
    if (line.empty() || line.back() != kLf) {
      skipLineFeeds(file);
      return;
    }
    line.push_back(kCr);  // a CR right after a stored LF is an ordinary character
    if (line.size() == kMaxLineLength) {
      skipSeparatorAfter(file, kCr);
      return;
    }
  }
}

}  // namespace tirmo::tariff

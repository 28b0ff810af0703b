#include "tariff/tariff_file.h"

#include <cstring>

#include "common/byte_blocks.h"
#include "common/failure.h"
#include "files/input_file.h"

namespace tirmo::tariff {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kEndOfFile = '\x1A';  // Ctrl-Z
constexpr char kCr = '\r';
constexpr char kLf = '\n';

void skipLineFeeds(TariffFile& file) {
  for (auto bytes = file.lookahead(); !bytes.empty() && bytes.front() == kLf;
       bytes = file.lookahead()) {
    file.take(1);
  }
}

// A line has just been filled with its 255th character, c, which is still the next byte of the
// file. Where the next read begins depends on c alone: right after a comma; after a blank, tab or
// quote, past the blanks and tabs that follow and then one separator (a comma, a CR with its LFs,
// or a LF with the CR or LF after it and the LFs after that); after a LF, past a CR or LF right
// after it and the LFs after that; after a CR (kept because a LF came before it), past its LFs.
// Any other character begins the next line itself.
void resumeAfterFullLine(TariffFile& file, char c) {
  switch (c) {
    case ',':
      file.take(1);
      return;
    case ' ':
    case '\t':
    case '"': {
      file.take(1);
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
      file.take(1);
      const auto bytes = file.lookahead();
      if (!bytes.empty() && (bytes[0] == kCr || bytes[0] == kLf)) {
        file.take(1);
        skipLineFeeds(file);
      }
      return;
    }
    case kCr:
      file.take(1);
      skipLineFeeds(file);
      return;
    default:
      return;
  }
}

// The length of the run of CR and LF bytes at the start of bytes. A file of empty lines is one run
// of millions of them, so they are tested sixteen at a time.
std::size_t lineEndRunLength(std::string_view bytes) {
  using common::ByteBlock;
  std::size_t length = 0;
  for (; length + sizeof(ByteBlock) <= bytes.size(); length += sizeof(ByteBlock)) {
    const ByteBlock block = common::loadBlock(bytes.data() + length);
    if (!common::allSet(reinterpret_cast<ByteBlock>((block == kCr) | (block == kLf)))) break;
  }
  while (length < bytes.size() && (bytes[length] == kCr || bytes[length] == kLf))
    ++length;
  return length;
}

// Where the whole lines at the start of bytes surely end, just after a CR; 0 when there is no such
// CR before the first `first`. withoutCr is set to how many bytes at the start hold no CR when
// that is why: none of them begins a line that can be passed over.
std::size_t endOfLinesWithout(std::string_view bytes, char first, std::size_t& withoutCr) {
  withoutCr = 0;
  if (bytes[0] == kCr) return lineEndRunLength(bytes);
  const std::string_view stretch = bytes.substr(0, bytes.find(first));
  // bytes[0] is no CR, so every CR found has a byte before it.
  for (std::size_t length = stretch.size(); length > 0;) {
    const std::size_t cr = stretch.rfind(kCr, length - 1);
    if (cr == std::string_view::npos) {
      if (length == stretch.size()) withoutCr = stretch.size();
      return 0;
    }
    length = cr;
    if (stretch[cr - 1] != kLf) return length + 1;
  }
  return 0;
}

}  // namespace

TariffFile::TariffFile(const std::string& path)
    : file_(std::make_unique<files::InputFile>(path)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

TariffFile::TariffFile(StandardInput)
    : file_(std::make_unique<files::InputFile>(files::InputFile::StandardInput{})),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

TariffFile::~TariffFile() = default;

void TariffFile::fill(std::size_t wanted) {
  passed_ += begin_;
  std::memmove(buffer_.get(), buffer_.get() + begin_, stored_ - begin_);
  end_ -= begin_;
  stored_ -= begin_;
  begin_ = 0;
  while (end_ < wanted && !ended_) {
    const std::size_t count = file_->read(buffer_.get() + end_, kBufferSize - end_);
    if (count == 0) {
      ended_ = true;
      break;
    }
    const char* const start = buffer_.get() + end_;
    stored_ = end_ + count;
    const auto* const stop =
        ctrlZPassed_ ? nullptr : static_cast<const char*>(std::memchr(start, kEndOfFile, count));
    if (stop != nullptr) {
      end_ = static_cast<std::size_t>(stop - buffer_.get());
      ended_ = true;
      ctrlZ_ = passed_ + end_;
    } else {
      end_ = stored_;
    }
  }
}

void TariffFile::passCtrlZ() {
  if (!ctrlZ_ || ctrlZPassed_) return;
  ctrlZPassed_ = true;
  end_ = stored_;
  ended_ = false;
}

bool readFileLine(TariffFile& file, std::string& line) {
  line.clear();
  for (;;) {
    const std::string_view bytes = file.lookahead();
    if (bytes.empty()) {
      if (line.empty()) common::fail(common::FailureNumber::InputPastEnd);
      return false;
    }
    const std::string_view window = bytes.substr(0, kMaxLineLength - line.size());
    const std::size_t cr = window.find(kCr);
    if (cr == std::string_view::npos) {
      line.append(window);
      if (line.size() < kMaxLineLength) {
        file.take(window.size());
        continue;
      }
      file.take(window.size() - 1);
      resumeAfterFullLine(file, line.back());
      return true;
    }
    line.append(window.substr(0, cr));
    if (line.empty() || line.back() != kLf) {
      file.take(cr + 1);
      skipLineFeeds(file);
      return false;
    }
    line.push_back(kCr);  // a CR right after a stored LF is an ordinary character
    if (line.size() == kMaxLineLength) {
      file.take(cr);
      resumeAfterFullLine(file, kCr);
      return true;
    }
    file.take(cr + 1);
  }
}

// Begun on a cache line of its own: its loop is where the reader spends the lines it skips, and
// its speed followed wherever the code linked before it happened to leave it. Begun 48 bytes into
// a line, the file of empty lines read at 7.9 GB/s instead of 10.8 (tariff_reader_bench, 100 MB,
// the benchmark build unchanged but for an unrelated function).
[[gnu::aligned(64)]] void skipLinesNotBeginningWith(TariffFile& file, char first,
                                                    SkipMemory& memory) {
  for (std::string_view bytes = file.lookahead(); !bytes.empty(); bytes = file.lookahead()) {
    if (file.offset() < memory.noCrBefore) return;
    std::size_t withoutCr = 0;
    const std::size_t end = endOfLinesWithout(bytes, first, withoutCr);
    memory.noCrBefore = file.offset() + withoutCr;
    if (end == 0) return;
    file.take(end);
    skipLineFeeds(file);
  }
}

}  // namespace tirmo::tariff

// File 1: the tariff file, open for reading only. Its bytes are taken in order, with the short
// lookahead the line rules need, from a 64 KiB read buffer: how much is read at a time shows
// only in the speed, never in the lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Only the reader's own source opens the file, so its users need not see the file system.
namespace tirmo::files {
class InputFile;
}

namespace tirmo::tariff {

// The longest line the reader keeps: a line stops at its 255th character.
inline constexpr std::size_t kMaxLineLength = 255;

// Told of every byte of the file as the reader takes it, in order, each once.
class TakenBytes {
 public:
  virtual void taken(std::string_view bytes) = 0;

 protected:
  ~TakenBytes() = default;
};

class TariffFile {
 public:
  struct StandardInput {};
  // Opens the file as files::InputFile does: a regular file that exists, never created or written
  // and never waited on, or the failure that says why not.
  explicit TariffFile(const std::string& path);
  // Reads standard input, whatever it is: one who names it asks to wait for what comes on it.
  explicit TariffFile(StandardInput);
  ~TariffFile();
  TariffFile(const TariffFile&) = delete;
  TariffFile& operator=(const TariffFile&) = delete;

  // The bytes not yet taken: at least `wanted` of them unless the file ends first, and none only
  // at its end. A Ctrl-Z byte is the end of the file: neither it nor anything after it is given.
  // A read error of the medium fails with DeviceError.
  std::string_view lookahead(std::size_t wanted = 1) {
    if (end_ - begin_ < wanted && !ended_) fill(wanted);
    return {buffer_.get() + begin_, end_ - begin_};
  }
  // Takes the first count bytes of the last lookahead.
  void take(std::size_t count) {
    if (tee_ != nullptr) tee_->taken({buffer_.get() + begin_, count});
    begin_ += count;
  }
  // How many bytes of the file have been taken so far.
  std::uint64_t offset() const { return passed_ + begin_; }

  // Tells tee of every byte taken from now on.
  void teeTo(TakenBytes* tee) { tee_ = tee; }
  // Where the Ctrl-Z stands that ends the file, once the lookahead has come to it.
  std::optional<std::uint64_t> ctrlZ() const { return ctrlZ_; }
  // From here on the bytes after that Ctrl-Z are given too, every later Ctrl-Z as a byte like any
  // other: what lies beyond the end the reader sees, for a checker to tell of.
  void passCtrlZ();

 private:
  void fill(std::size_t wanted);

  std::unique_ptr<files::InputFile> file_;
  std::unique_ptr<char[]> buffer_;
  std::uint64_t passed_ = 0;  // bytes of the file before the start of the buffer
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t stored_ = 0;  // the bytes read into the buffer, past end_ after a Ctrl-Z
  bool ended_ = false;      // the end of the file or a Ctrl-Z is in the buffer at end_
  std::optional<std::uint64_t> ctrlZ_;
  bool ctrlZPassed_ = false;
  TakenBytes* tee_ = nullptr;
};

// Replaces line with the next line of the file, without its line end: up to a CR and the LFs
// after it, or 255 characters, or the end of the file. A LF alone ends no line, and a CR right
// after a stored LF is kept as a character. Reading when nothing is left fails with InputPastEnd.
// True when the line stopped at its 255th character rather than at a line end or the file's end.
bool readFileLine(TariffFile& file, std::string& line);

// Passes over the lines at the read position that certainly do not begin with first (neither a CR
// nor a LF), in bulk, exactly as that many readFileLine calls would, and stops before the first
// line that might begin with it or that it cannot tell. Two kinds of stretch are such lines: a
// run of CR and LF bytes that begins with a CR, which is empty lines; and the bytes up to a CR
// with no `first` among them, when the byte before the CR is no LF, so that the CR surely ends a
// line wherever the 255-character limit cuts the lines before it.
//
// memory is what the calls of one read of the file have learnt of the bytes ahead: how far they
// hold no CR. A stretch without one (a file of NULs, say) is read 255 characters at a time, and
// is then searched once, not again after each of its lines.
struct SkipMemory {
  std::uint64_t noCrBefore = 0;  // the offset of the first byte that may be a CR
};
void skipLinesNotBeginningWith(TariffFile& file, char first, SkipMemory& memory);

}  // namespace tirmo::tariff

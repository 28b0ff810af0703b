#include "check/file_survey.h"

#include <algorithm>

#include "common/cp437.h"

namespace tirmo::check {

std::optional<std::uint64_t> firstUtf8Character(std::string_view bytes) {
  std::optional<std::uint64_t> first;
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t length = common::cp437::decodeUtf8(bytes.substr(at), codePoint);
    if (length == 0) return std::nullopt;
    if (!first) first = at;
    at += length;
  }
  return first;
}

FileSurvey::FileSurvey(std::string bytes)
    : bytes_(std::move(bytes)), utf8_(firstUtf8Character(bytes_)) {
  starts_.push_back(0);
  for (std::size_t at = 0; at < bytes_.size(); ++at) {
    const char c = bytes_[at];
    if (c == '\x1A' && !ctrlZ_) ctrlZ_ = at;
    if (c == '\r') {
      const bool pair = at + 1 < bytes_.size() && bytes_[at + 1] == '\n';
      // A CR as the file's last byte ends the last line whatever follows it in other files.
      if (!pair && at + 1 < bytes_.size()) loneCarriageReturns_.add(at);
      if (pair) ++at;
    } else if (c == '\n') {
      // A LF after the LF of a CR LF is one more empty line to an editor, and tirmo takes it
      // with the line end before it; only a LF after other text is a line end of its own.
      if (at == 0 || bytes_[at - 1] != '\n') loneLineFeeds_.add(at);
    } else {
      continue;
    }
    if (at + 1 < bytes_.size()) starts_.push_back(at + 1);
  }
}

int FileSurvey::lineAt(std::uint64_t offset) const {
  return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                          starts_.begin());
}

std::string_view FileSurvey::line(int number) const {
  const auto index = static_cast<std::size_t>(number - 1);
  const std::uint64_t start = starts_[index];
  std::uint64_t end = index + 1 < starts_.size() ? starts_[index + 1] : bytes_.size();
  while (end > start && (bytes_[end - 1] == '\n' || bytes_[end - 1] == '\r'))
    --end;
  return std::string_view(bytes_).substr(start, end - start);
}

}  // namespace tirmo::check

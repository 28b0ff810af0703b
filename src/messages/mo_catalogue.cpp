#include "messages/mo_catalogue.h"

#include <cstring>

namespace tirmo::messages {
namespace {

// The first word of a catalogue in the byte order it was written in, read little-endian.
constexpr std::size_t kMagic = 0x950412de;
constexpr std::size_t kHeaderSize = 28;

}  // namespace

MoCatalogue::MoCatalogue(std::span<const unsigned char> bytes) : bytes_(bytes) {
  if (bytes_.size() < kHeaderSize || word(0) != kMagic || word(4) != 0) {
    bytes_ = {};
    return;
  }
  count_ = word(8);
  originals_ = word(12);
  translations_ = word(16);
  // Each table holds a length and an offset, four bytes each, an entry.
  if (originals_ > bytes_.size() || translations_ > bytes_.size() ||
      count_ > (bytes_.size() - originals_) / 8 || count_ > (bytes_.size() - translations_) / 8) {
    bytes_ = {};
    count_ = 0;
  }
}

std::size_t MoCatalogue::word(std::size_t offset) const {
  return static_cast<std::size_t>(bytes_[offset]) |
         static_cast<std::size_t>(bytes_[offset + 1]) << 8 |
         static_cast<std::size_t>(bytes_[offset + 2]) << 16 |
         static_cast<std::size_t>(bytes_[offset + 3]) << 24;
}

const char* MoCatalogue::string(std::size_t table, std::size_t index, std::size_t& length) const {
  length = word(table + index * 8);
  const std::size_t offset = word(table + index * 8 + 4);
  if (offset > bytes_.size() || length >= bytes_.size() - offset || bytes_[offset + length] != 0)
    return nullptr;
  return reinterpret_cast<const char*>(bytes_.data() + offset);
}

// The originals are sorted as strcmp sorts them, a message with plural forms by its form for one
// (each form ends in a NUL): a binary search.
const char* MoCatalogue::translation(const char* message, std::size_t form) const {
  std::size_t low = 0;
  std::size_t high = count_;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    std::size_t length = 0;
    const char* original = string(originals_, middle, length);
    if (original == nullptr) return nullptr;
    const int order = std::strcmp(message, original);
    if (order < 0) {
      high = middle;
    } else if (order > 0) {
      low = middle + 1;
    } else {
      const char* forms = string(translations_, middle, length);
      if (forms == nullptr) return nullptr;
      const char* const end = forms + length;
      for (; form > 0 && forms < end; --form)
        forms += std::strlen(forms) + 1;
      return form == 0 && forms < end ? forms : nullptr;
    }
  }
  return nullptr;
}

}  // namespace tirmo::messages

// A message catalogue as msgfmt writes it (a .mo file), read where it lies in memory: the form a
// platform without the C library's gettext carries its translations in, built into the program.
#pragma once

#include <cstddef>
#include <span>

namespace tirmo::messages {

class MoCatalogue {
 public:
  // Bytes that are not a whole catalogue of this byte order give one without any translation.
  explicit MoCatalogue(std::span<const unsigned char> bytes);

  // The translation of message, or of its form'th plural form (0 for one, 1 for many where the
  // language has two forms); nullptr where the catalogue has none.
  const char* translation(const char* message, std::size_t form = 0) const;

 private:
  // The string of the table at offset (the originals' or the translations'), entry index: its
  // first character, and its length without the closing NUL; nullptr where it lies outside the
  // bytes or has no NUL there.
  const char* string(std::size_t table, std::size_t index, std::size_t& length) const;
  std::size_t word(std::size_t offset) const;

  std::span<const unsigned char> bytes_;
  std::size_t count_ = 0;
  std::size_t originals_ = 0;
  std::size_t translations_ = 0;
};

}  // namespace tirmo::messages

// Sixteen bytes at a time, for the scans over whole files (the reader's runs of line ends, the
// checker's survey): the compiler's vector extension, which is SSE2 on x86-64 and NEON on ARM.
#pragma once

#include <cstdint>
#include <cstring>

namespace tirmo::common {

using ByteBlock = unsigned char __attribute__((vector_size(16)));

// The sixteen bytes from at, which need not be aligned.
inline ByteBlock loadBlock(const char* at) {
  ByteBlock block;
  std::memcpy(&block, at, sizeof block);
  return block;
}

// Whether any byte of the block is not 0; on a comparison's result, whether any byte matched.
inline bool anySet(ByteBlock block) {
  std::uint64_t halves[2];
  std::memcpy(halves, &block, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// Whether every byte of a comparison's result matched.
inline bool allSet(ByteBlock block) {
  std::uint64_t halves[2];
  std::memcpy(halves, &block, sizeof halves);
  return (halves[0] & halves[1]) == ~std::uint64_t{0};
}

}  // namespace tirmo::common

#pragma once

#include <cstdint>

// Byte layout of an FPT memo file.
//
//   0   next free block  uint32 BE
//   6   block size       uint16 BE (ours 64; others 32..16384)
//   512 blocks: a memo at block * blocksize:
//         0 type   uint32 BE (1 = text)
//         4 length uint32 BE
//         8 data, then filler to the next block boundary
namespace table::fpt {

constexpr int kHeaderSize = 512;
constexpr int kNextFreeOffset = 0;
constexpr int kBlockSizeOffset = 6;
constexpr int kBlockHeaderSize = 8;
constexpr std::uint32_t kTypeText = 1;
constexpr int kDefaultBlockSize = 64;
static_assert(kHeaderSize % kDefaultBlockSize == 0, "the first memo block follows the header");

} // namespace table::fpt

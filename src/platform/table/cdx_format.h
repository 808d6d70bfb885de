#pragma once

#include <cstdint>

// Byte layout of a FoxPro compact compound index (.CDX), shared by reader and writer.
// All integers are little-endian unless marked BE. Pointers are byte offsets in the file.
//
// File header and every tag header (1024 bytes, the same layout):
//   0 root page | 4 free-list head | 8 change counter (BE) | 12 key length | 14 options
//   15 signature | 16 our save mark (file header only; 1 while a save is under way)
//   256 our key-type mark ("MR" + type letter; other writers leave zeros)
//   502 descending | 504 FOR offset in pool | 506 FOR length incl. NUL
//   508 key expression offset | 510 key expression length incl. NUL | 512 pool (512 bytes)
// The file header's tree is the tag directory: keys are tag names, "records" are the file
// offsets of the tag headers.
//
// Interior node (attribute 0, or 1 = root):
//   0 attribute | 2 key count | 4 left sibling | 8 right sibling | 12 entries:
//   key (key length) + record (4, BE) + child offset (4, BE); the entry holds the largest
//   key and record of its child.
// Leaf node (attribute 2, or 3 = root and leaf):
//   0..11 as above | 12 free bytes | 14 record mask (4) | 18 duplicate mask | 19 trail mask
//   20 record bits | 21 duplicate bits | 22 trail bits | 23 bytes per entry
//   24 entries of N bytes each; the new bytes of each key are packed downward from the page end.
namespace table::cdx {

constexpr int kPageSize = 512;
constexpr int kHeaderSize = 1024;
constexpr int kMaxKeyLength = 240;
constexpr int kTagNameLength = 10;
constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;

// Header fields.
constexpr int kHeaderRoot = 0;
constexpr int kHeaderFreeList = 4;
constexpr int kHeaderChangeCounter = 8;
constexpr int kHeaderKeyLength = 12;
constexpr int kHeaderOptions = 14;
constexpr int kHeaderSignature = 15;
constexpr int kHeaderSaveMark = 16;
constexpr int kHeaderTypeMark = 256; // 'M', 'R', then the key type letter
constexpr int kHeaderDescending = 502;
constexpr int kHeaderForOffset = 504;
constexpr int kHeaderForLength = 506;
constexpr int kHeaderKeyExprOffset = 508;
constexpr int kHeaderKeyExprLength = 510;
constexpr int kHeaderPool = 512;
constexpr int kPoolSize = 512;

// Option bits.
constexpr std::uint8_t kOptionUnique = 0x01;
constexpr std::uint8_t kOptionFor = 0x08;
constexpr std::uint8_t kOptionCompact = 0x20;
constexpr std::uint8_t kOptionCompound = 0x40;
constexpr std::uint8_t kOptionStructural = 0x80;
constexpr std::uint8_t kFileOptions = kOptionCompact | kOptionCompound | kOptionStructural;
constexpr std::uint8_t kTagOptions = kOptionCompact;
constexpr std::uint8_t kSignature = 1;

// Node fields.
constexpr int kNodeAttribute = 0;
constexpr int kNodeKeyCount = 2;
constexpr int kNodeLeft = 4;
constexpr int kNodeRight = 8;
constexpr int kInteriorEntries = 12;
constexpr int kInteriorSpace = kPageSize - kInteriorEntries;
constexpr int kLeafFree = 12;
constexpr int kLeafRecordMask = 14;
constexpr int kLeafDuplicateMask = 18;
constexpr int kLeafTrailMask = 19;
constexpr int kLeafRecordBits = 20;
constexpr int kLeafDuplicateBits = 21;
constexpr int kLeafTrailBits = 22;
constexpr int kLeafEntryBytes = 23;
constexpr int kLeafEntries = 24;
constexpr int kLeafSpace = kPageSize - kLeafEntries;

constexpr std::uint16_t kAttributeRoot = 0x01;
constexpr std::uint16_t kAttributeLeaf = 0x02;

static_assert(kLeafSpace == 488);
static_assert(kHeaderPool + kPoolSize == kHeaderSize);
// Two entries of the longest key must fit in an interior node, or a split could not make room.
static_assert(2 * (kMaxKeyLength + 8) <= kInteriorSpace);

} // namespace table::cdx

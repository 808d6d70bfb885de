#pragma once

#include <cstdint>

// Byte layout of a DBF table (FoxPro 2.x, read also: dBase III, Visual FoxPro 0x30).
//
//   0   version        0x03 no memo, 0xF5 FoxPro 2.x with FPT, 0x30 Visual FoxPro
//   1   last update    YY-1900, MM, DD
//   4   record count   uint32 LE (the truth: bytes beyond it are ignored)
//   8   header length  uint16 LE (the first record starts here)
//  10   record length  uint16 LE, delete flag included
//  28   table flags    0x01 structural CDX, 0x02 memo (VFP)
//  29   code-page mark 0x02 = code page 850
//  32   field descriptors, 32 bytes each, ended by 0x0D
//       (VFP adds a 263-byte backlink, others a 0x00 after the terminator)
//  header length: records, each ' ' or '*' then the fields; 0x1A after the last
namespace table::dbf {

constexpr int kHeaderSize = 32;
constexpr int kVersionOffset = 0;
constexpr int kUpdateOffset = 1;
constexpr int kCountOffset = 4;
constexpr int kHeaderLengthOffset = 8;
constexpr int kRecordLengthOffset = 10;
constexpr int kFlagsOffset = 28;
constexpr int kCodePageOffset = 29;

constexpr std::uint8_t kVersionPlain = 0x03;
constexpr std::uint8_t kVersionFoxMemo = 0xF5;
constexpr std::uint8_t kVersionDbase3Memo = 0x83;
constexpr std::uint8_t kVersionVisualFox = 0x30;
constexpr std::uint8_t kVersionVisualFoxAuto = 0x31;
constexpr std::uint8_t kFlagStructuralCdx = 0x01;
constexpr std::uint8_t kFlagMemo = 0x02;
constexpr std::uint8_t kCodePage850 = 0x02;

constexpr int kFieldSize = 32;
constexpr int kFieldNameOffset = 0;
constexpr int kFieldNameLength = 11; // NUL-padded, at most 10 characters
constexpr int kFieldTypeOffset = 11;
constexpr int kFieldDisplacementOffset = 12;
constexpr int kFieldLengthOffset = 16;
constexpr int kFieldDecimalsOffset = 17;
constexpr int kFieldFlagsOffset = 18;

constexpr std::uint8_t kFieldTerminator = 0x0D;
constexpr int kBacklinkSize = 263;
constexpr std::uint8_t kEndOfFile = 0x1A;

constexpr char kLiveFlag = ' ';
constexpr char kDeletedFlag = '*';

constexpr int kMaxRecordLength = 65500;

// Memo fields of FoxPro 2.x hold the block number as 10 right-aligned digits; Visual FoxPro
// stores it as a 4-byte integer.
constexpr int kMemoTextLength = 10;
constexpr int kMemoBinaryLength = 4;

} // namespace table::dbf

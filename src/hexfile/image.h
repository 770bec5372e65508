// SPDX-License-Identifier: GPL-3.0-or-later
// The image record: one memory image of 1 MiB + 1 byte, the range of it that
// holds data, and the outcome of the last read.
//
//   std::unique_ptr<Tihr> img = ClearedImage();
//   img->LoadFromFile(path);                     // then look at Status (hexfile/ihexreader.h)
//   const bool written = img->SaveToFile(path);  // true when a file was written (hexfile/ihexwriter.h)
//
// The record is a plain class with public fields and no constructor of its
// own; every creator calls Clear() right after making one, as ClearedImage
// does. Data writes memory only as far as it is written (hexfile/imagebytes.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "hexfile/imagebytes.h"

// Values of Tihr::Status.
inline constexpr std::uint8_t kStatusGood = 0;
inline constexpr std::uint8_t kStatusNotOpened = 1;    // not a regular file, or it could not be opened or read
inline constexpr std::uint8_t kStatusFormatError = 2;  // a record broke the format; ErrorLine says where

// Why the first format error of a read was found (for the CLI; the window
// shows its own fixed text). IhexErrorText (hexfile/ihexreader.h) words it.
enum class IhexError : std::uint8_t {
  None,
  BadHexDigit,        // "bad hex digit"
  ChecksumMismatch,   // "checksum mismatch"
  EmptyDataRecord,    // "data record with count 0"
  AddressTooHigh,     // "address above 0x100000"
  BadEofRecord,       // "bad end-of-file record"
  BadExtendedRecord,  // "bad extended or start record"
  UnknownType,        // "unknown record type"
};

class Tihr {
 public:
  std::string FileName;       // the name last passed to LoadFromFile
  std::uint8_t Status;        // kStatusGood, kStatusNotOpened or kStatusFormatError
  std::uint32_t MaxAddr;      // highest index stored; 0 when none
  std::uint32_t MinAddr;      // lowest index stored; 0xFFFFFFFF when none
  std::uint16_t StartSeg;     // CS of the last Start Segment Address record
  std::uint16_t StartOfs;     // IP of the last Start Segment Address record
  std::uint32_t StartLinear;  // EIP of the last Start Linear Address record
  std::uint32_t ErrorLine;    // 1-based line of the first format error; 0 when none
  IhexError ErrorReason;      // why it was an error
  int OpenError;              // with kStatusNotOpened: errno of the failed open or read,
                              // 0 when the name is not a regular file
  // Last, so that the fields above never share a page with its bytes.
  ImageBytes Data;  // the image; the index is the address

  // Every record lives in a block of its own, with Data's bytes at the start
  // of a span that can be one transparent huge page (hexfile/imagememory.h):
  // filling all of Data then costs one page fault instead of one per 4 KiB.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  // Empties the image: Data all 0xFF, MinAddr 0xFFFFFFFF, MaxAddr 0, Status 0,
  // FileName empty, no error. The start values are kept. Writes none of Data.
  void Clear();

  // Reading, hexfile/ihexreader.h.
  void LoadFromFile(const std::string& name);
  void LoadFromText(const char* text, std::size_t size);

  // Writing, hexfile/ihexwriter.h.
  bool SaveToFile(const std::string& name) const;
};

// A fresh record as value-initialising and clearing one leaves it: start
// values 0, the rest as Clear sets it.
std::unique_ptr<Tihr> ClearedImage();

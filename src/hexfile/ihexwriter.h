// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the image record (hexfile/image.h) as Intel HEX: to a file with
// Tihr::SaveToFile, or as text for callers that want it without a file
// (tests, benchmarks).
//
//   const bool written = img->SaveToFile(path);  // false: nothing to write, nothing created
//   WriteIhexText(*img, [&](const char* p, std::size_t n) { out.append(p, n); });
//
// Tihr::SaveToFile(name) writes MinAddr..MaxAddr of Data atomically: a
// temporary file in the target's folder is written, synced and renamed over
// the target (hexfile/atomicfile.h). Returns false, creating nothing, when
// Status is not kStatusGood or the image holds no data. Raises EInOutError
// (hexfile/inouterror.h) when the file cannot be written; the target then
// keeps its old contents and no temporary file is left. A MaxAddr above
// 0x100000 is a caller's bug: std::out_of_range, nothing created (see
// CheckImageRange).
//
// Data records of at most 16 bytes that never cross a 64 KiB block, an
// Extended Segment Address record before each new block (and first of all
// when the range is over 0xFFFF bytes and starts in block 0), CR LF line ends,
// and an End Of File record. The byte at 0x100000 is written under segment
// 0xFFFF with the address field 0x0010, which every reader adds up to
// 0x100000. The start values are not written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "hexfile/fileidentity.h"
#include "hexfile/image.h"
#include "hexfile/inouterror.h"

// Size of the pieces handed to the sink; no piece is larger.
inline constexpr std::size_t kIhexChunkSize = std::size_t{64} << 10;

using IhexSink = std::function<void(const char* text, std::size_t size)>;

// Formats MinAddr..MaxAddr of img's Data, whatever its Status. Does nothing
// for an image without data; raises std::out_of_range for a MaxAddr above
// 0x100000.
void WriteIhexText(const Tihr& img, const IhexSink& sink);

// The same text as one string.
std::string IhexText(const Tihr& img);

// Tihr::SaveToFile, with the size and digest of the text written in
// `written` when it returns true, or when it raises EFolderNotFlushed (the
// file is in place).
bool SaveIhexFile(const Tihr& img, const std::string& name, WrittenContent& written);

// Raises std::out_of_range when an image that holds data ends above 0x100000:
// a programming error, which no user's step can cause. MaxAddr is set only
// by the readers (Intel HEX and binary) and FreshImage, none of which goes
// past kImageLast, and edits only lower MinAddr; a record set by hand could,
// and writing must not follow it out of Data.
void CheckImageRange(const Tihr& img);

// What every saver checks first: false when there is nothing to save (Status
// not kStatusGood, or no data), CheckImageRange's error for a range past
// Data, true otherwise.
bool ReadyToSave(const Tihr& img);

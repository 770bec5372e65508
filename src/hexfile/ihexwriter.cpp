// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/ihexwriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "hexfile/atomicfile.h"
#include "hexfile/contentdigest.h"
#include "hexfile/hexencode.h"

namespace {

constexpr std::size_t kMaxRecordBytes = 16;
// One ":" plus two characters for each of count, two address bytes, type, data and checksum, plus
// CR LF: 1 + 2 * 21 + 2 = 45 for a full record.
constexpr std::size_t kMaxRecordText = 1 + 2 * (5 + kMaxRecordBytes) + 2;
// Segment under which the byte at 0x100000 is written: 0xFFFF * 16 + 0x10.
constexpr std::uint32_t kTopSegment = 0xFFFF;

// Formats records into one buffer and passes it to the sink when the next record might not fit.
// The destructor sends nothing, so the last records reach the sink only through a final Flush.
class RecordWriter {
 public:
  explicit RecordWriter(const IhexSink& sink) : sink_(sink), buffer_(new char[kIhexChunkSize]) {}

  void Record(std::uint8_t type, std::uint16_t address, const std::uint8_t* data, std::size_t count) {
    // Room for a full record is asked for even when this one is shorter, so the buffer can go out
    // with a few bytes unused.
    if (used_ + kMaxRecordText > kIhexChunkSize) Flush();
    char* out = buffer_.get() + used_;
    const auto hi = static_cast<std::uint8_t>(address >> 8);
    const auto lo = static_cast<std::uint8_t>(address);
    unsigned sum = static_cast<unsigned>(count) + hi + lo + type;
    *out++ = ':';
    out = Put(out, static_cast<std::uint8_t>(count));
    out = Put(out, hi);
    out = Put(out, lo);
    out = Put(out, type);
    sum += EncodeHexPairs(data, count, out);
    out += 2 * count;
    // The checksum makes all bytes of the record add up to 0 modulo 256. The End Of File record
    // has sum 1, so 0xFF is written: ":00000001FF".
    out = Put(out, static_cast<std::uint8_t>(0u - sum));
    *out++ = '\r';
    *out++ = '\n';
    used_ = static_cast<std::size_t>(out - buffer_.get());
  }

  // The usual records: `records` Data records of 16 bytes in a row from
  // `address` on, within one 64 KiB block, with their fixed fields as
  // constants and a check for room once per buffer, not per record.
  void FullDataRun(std::uint16_t address, const std::uint8_t* data, std::size_t records) {
    while (records > 0) {
      if (used_ + kMaxRecordText > kIhexChunkSize) Flush();
      // At least 1 here, since the check above left room for one record; an empty buffer takes
      // 65536 / 45 = 1456 of them.
      const std::size_t n = std::min(records, (kIhexChunkSize - used_) / kMaxRecordText);
      char* out = buffer_.get() + used_;
      for (std::size_t r = 0; r < n; ++r, address = static_cast<std::uint16_t>(address + kMaxRecordBytes),
                       data += kMaxRecordBytes, out += kMaxRecordText) {
        FullData(address, data, out);
      }
      used_ += n * kMaxRecordText;
      records -= n;
    }
  }

  void Segment(std::uint32_t segment) {
    const std::uint8_t value[2] = {static_cast<std::uint8_t>(segment >> 8), static_cast<std::uint8_t>(segment)};
    Record(0x02, 0, value, 2);
  }

  void Flush() {
    if (used_ == 0) return;
    sink_(buffer_.get(), used_);
    used_ = 0;
  }

 private:
  static void FullData(std::uint16_t address, const std::uint8_t* data, char* out) {
    const auto hi = static_cast<std::uint8_t>(address >> 8);
    const auto lo = static_cast<std::uint8_t>(address);
    std::memcpy(out, ":10", 3);
    Put(out + 3, hi);
    Put(out + 5, lo);
    std::memcpy(out + 7, "00", 2);
    // Type 0 adds nothing to the sum. The 32 data characters start at 9, which puts the checksum
    // at 41 and the line end at 43.
    const unsigned sum = kMaxRecordBytes + hi + lo + EncodeHexPairs(data, kMaxRecordBytes, out + 9);
    Put(out + 41, static_cast<std::uint8_t>(0u - sum));
    std::memcpy(out + 43, "\r\n", 2);
  }

  static char* Put(char* out, std::uint8_t b) {
    std::memcpy(out, kHexPair[b].data(), 2);
    return out + 2;
  }

  // Held by reference: the sink must outlive the writer.
  const IhexSink& sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

}  // namespace

void CheckImageRange(const Tihr& img) {
  if (img.MinAddr <= img.MaxAddr && img.MaxAddr > kImageLast) {
    throw std::out_of_range("image range ends at " + std::to_string(img.MaxAddr) + ", above the last address " +
                            std::to_string(kImageLast));
  }
}

void WriteIhexText(const Tihr& img, const IhexSink& sink) {
  CheckImageRange(img);
  // An image without data gives no text at all, not even an End Of File record.
  if (img.MinAddr > img.MaxAddr) return;
  RecordWriter out(sink);
  std::vector<std::uint8_t> spare;
  std::uint32_t segment = 0;
  std::uint32_t next = img.MinAddr;
  std::uint32_t remaining = img.MaxAddr - img.MinAddr + 1;
  if (remaining > 0xFFFF && img.MinAddr <= 0xFFFF) out.Segment(0);
  while (remaining > 0) {
    std::uint32_t blockEnd = segment * 16 + 0xFFFF;
    if (next > blockEnd) {
      // For 0x23456 this gives segment 0x2000, base 0x20000. At 0x100000 the same formula would
      // give 0x10000, which does not fit the record's two bytes.
      segment = next == kImageLast ? kTopSegment : (next >> 16) << 12;
      out.Segment(segment);
      blockEnd = segment * 16 + 0xFFFF;
    }
    // Whole records to the end of the data or of the block, then the rest.
    const std::uint32_t span = std::min(remaining, blockEnd - next + 1);
    const auto address = static_cast<std::uint16_t>(next - segment * 16);
    // Records count from the start of the span, not from multiples of 16: a long range from 0x0005
    // has 0xFFFB bytes in block 0, so 0xFFF0 go out as full records and 11 in a short one.
    const std::uint32_t whole = span / kMaxRecordBytes * kMaxRecordBytes;
    // The pointer may lead into spare, which the next round can overwrite, so both writes below
    // finish with it first.
    const std::uint8_t* bytes = img.Data.View(next, span, spare);
    if (whole > 0) {
      out.FullDataRun(address, bytes, whole / kMaxRecordBytes);
    }
    if (span > whole) {
      out.Record(0x00, static_cast<std::uint16_t>(address + whole), bytes + whole, span - whole);
    }
    next += span;
    remaining -= span;
  }
  out.Record(0x01, 0, nullptr, 0);
  out.Flush();
}

std::string IhexText(const Tihr& img) {
  std::string text;
  WriteIhexText(img, [&](const char* p, std::size_t n) { text.append(p, n); });
  return text;
}

bool ReadyToSave(const Tihr& img) {
  if (img.Status != kStatusGood || img.MinAddr > img.MaxAddr) return false;
  CheckImageRange(img);
  return true;
}

bool Tihr::SaveToFile(const std::string& name) const {
  // Tested before the AtomicFile exists, so a refused or out-of-range image touches no file.
  if (!ReadyToSave(*this)) return false;
  AtomicFile file(name);
  WriteIhexText(*this, [&](const char* p, std::size_t n) { file.Write(p, n); });
  // Reached only when every write returned; an exception from the sink skips it.
  file.Commit();
  return true;
}

bool SaveIhexFile(const Tihr& img, const std::string& name, WrittenContent& written) {
  if (!ReadyToSave(img)) return false;
  AtomicFile file(name);
  ContentDigest digest;
  std::uint64_t size = 0;
  WriteIhexText(img, [&](const char* p, std::size_t n) {
    file.Write(p, n);
    digest.Add(p, n);
    size += n;
  });
  try {
    file.Commit();
  } catch (const EFolderNotFlushed&) {
    // The file is in place all the same.
    written = {size, digest.Value()};
    throw;
  }
  written = {size, digest.Value()};
  return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/ihexscan.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "hexfile/scanloops.h"

std::size_t IhexScan::Feed(const unsigned char* text, std::size_t size, bool more) {
  text_ = text;
  size_ = size;
  std::size_t keep = size;
  std::size_t pos = 0;
  while (pos < size_) {
    record_ = FindColon(pos);
    if (record_ == size_) break;
    pos = record_ + 1;
    if (const std::size_t end = FullDataRun(pos); end != pos) {
      pos = end;
      continue;
    }
    if (!ReadWholeRecord(pos)) {
      if (more) {
        keep = record_;
        break;
      }
      ReadCutOffRecord(pos);
      ended_ = true;
      return size;
    }
    if (bad_) {
      Fail(IhexError::BadHexDigit);
      ended_ = true;
      return size;
    }
    if (sum_ != 0) Fail(IhexError::ChecksumMismatch);
    // A failed checksum does not keep the record from taking effect.
    if (!Apply() || img_.Status != kStatusGood) {
      ended_ = true;
      return size;
    }
    pos += 2 * pairs_;
  }
  if (!more) ended_ = true;
  lineFeeds_ += CountLineFeeds(text_, keep);
  return keep;
}

// Position of the next ":" from pos, or size_. Records usually follow each
// other after a line end: a look at the next few bytes saves a call.
inline std::size_t IhexScan::FindColon(std::size_t pos) const {
  for (const std::size_t near = std::min(pos + 3, size_); pos < near; ++pos) {
    if (text_[pos] == ':') return pos;
  }
  if (pos == size_) return size_;
  const void* colon = std::memchr(text_ + pos, ':', size_ - pos);
  return colon == nullptr ? size_ : static_cast<std::size_t>(static_cast<const unsigned char*>(colon) - text_);
}

// The usual records, Data records of 16 bytes, valid and in range, from the
// one after the ":" at pos on while each next ":" follows within three
// characters (a line end): each applied in one go, in a loop that keeps the
// image's fields in registers. Returns where the last one applied ends, or
// pos, with nothing changed, when the first is any other record.
inline std::size_t IhexScan::FullDataRun(std::size_t pos) {
  const unsigned char* const text = text_;
  const std::size_t size = size_;
  const std::uint32_t base = Base();
  std::uint32_t minAddr = img_.MinAddr;
  std::uint32_t maxAddr = img_.MaxAddr;
  std::size_t end = pos;
  for (;;) {
    // Any other count is seen at its first two characters.
    if (size - pos < kFullDataRecordReach || text[pos] != '1' || text[pos + 1] != '0') break;
    std::uint16_t address;
    std::uint8_t data[16];
    if (!DecodeFullDataRecord(text + pos, address, data)) break;
    const std::uint32_t first = base + address;
    if (std::uint64_t{first} + 15 > kImageLast) break;
    std::memcpy(img_.Data.Span(first, 16), data, 16);
    minAddr = std::min(minAddr, first);
    maxAddr = std::max(maxAddr, first + 15);
    end = pos + kFullDataRecordText;
    // The next record starts after a line end, or the run is over.
    const std::size_t near = std::min(end + 3, size);
    pos = end;
    while (pos < near && text[pos] != ':') ++pos;
    if (pos == near) break;
    ++pos;
  }
  img_.MinAddr = minAddr;
  img_.MaxAddr = maxAddr;
  return end;
}

// Decodes the record after the ":" at pos when all of its pairs are in the
// text; bad_ tells whether any of them is not two hex digits. Returns false
// when the text ends first.
inline bool IhexScan::ReadWholeRecord(std::size_t pos) {
  const std::size_t avail = size_ - pos;
  if (avail < 10) return false;
  const unsigned char* p = text_ + pos;
  const unsigned hi = kHexDigitValue[p[0]];
  const unsigned lo = kHexDigitValue[p[1]];
  if ((hi | lo) & kNotHexDigit) {
    bad_ = true;
    return true;
  }
  const std::size_t pairs = 5 + ((hi << 4) | lo);
  if (avail < 2 * pairs) return false;
  std::uint8_t sum = 0;
  bad_ = !DecodeHexPairs(p, pairs, avail, rec_, sum);
  pairs_ = pairs;
  sum_ = sum;
  return true;
}

// A record that the end of the text cuts off is never applied. Its pairs
// are read as far as they go: a pair of which only one character is left is
// no error, a bad pair is. The checksum test counts the missing pairs as 0.
void IhexScan::ReadCutOffRecord(std::size_t pos) {
  std::uint8_t sum = 0;
  std::size_t wanted = kMaxPairs;
  for (std::size_t i = 0; i < wanted && pos + 1 < size_; ++i, pos += 2) {
    const unsigned h = kHexDigitValue[text_[pos]];
    const unsigned l = kHexDigitValue[text_[pos + 1]];
    if ((h | l) & kNotHexDigit) {
      Fail(IhexError::BadHexDigit);
      return;
    }
    const auto v = static_cast<std::uint8_t>((h << 4) | l);
    if (i == 0) wanted = 5 + v;
    sum = static_cast<std::uint8_t>(sum + v);
  }
  if (sum != 0) Fail(IhexError::ChecksumMismatch);
}

// Applies the record by its type. Returns false when the scan ends here.
inline bool IhexScan::Apply() {
  const std::uint8_t count = rec_[0];
  const std::uint16_t address = static_cast<std::uint16_t>(rec_[1] << 8 | rec_[2]);
  const std::uint8_t type = rec_[3];
  const std::uint8_t* data = rec_ + 4;
  const bool extendedShape = count == 2 && address == 0;
  const bool startShape = count == 4 && address == 0;
  switch (type) {
    case 0x00:
      StoreData(address, count, data);
      return true;
    case 0x01:
      if (count != 0) Fail(IhexError::BadEofRecord);
      return false;
    case 0x02:
      if (!extendedShape) break;
      segBase_ = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
      segFlag_ = true;
      linBase_ = 0;
      linFlag_ = false;
      return true;
    case 0x03:
      if (!startShape) break;
      img_.StartSeg = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
      img_.StartOfs = static_cast<std::uint16_t>(data[2] << 8 | data[3]);
      return true;
    case 0x04:
      if (!extendedShape) break;
      linBase_ = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
      linFlag_ = true;
      segBase_ = 0;
      segFlag_ = false;
      return true;
    case 0x05:
      if (!startShape) break;
      img_.StartLinear =
          std::uint32_t{data[0]} << 24 | std::uint32_t{data[1]} << 16 | std::uint32_t{data[2]} << 8 | data[3];
      return true;
    default:
      Fail(IhexError::UnknownType);
      return true;
  }
  Fail(IhexError::BadExtendedRecord);
  return true;
}

inline void IhexScan::StoreData(std::uint16_t address, std::uint8_t count, const std::uint8_t* data) {
  if (count == 0) {
    Fail(IhexError::EmptyDataRecord);
    return;
  }
  // Indices are unsigned 32-bit and wrap; they never wrap at 64 KiB.
  const std::uint32_t first = Base() + address;
  if (std::uint64_t{first} + count - 1 <= kImageLast) {
    CopyRecordData(img_.Data.Span(first, count), data, count);
    img_.MinAddr = std::min(img_.MinAddr, first);
    img_.MaxAddr = std::max(img_.MaxAddr, first + count - 1);
    return;
  }
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t index = first + k;
    if (index > kImageLast) {
      Fail(IhexError::AddressTooHigh);
      continue;
    }
    img_.Data[index] = data[k];
    img_.MinAddr = std::min(img_.MinAddr, index);
    img_.MaxAddr = std::max(img_.MaxAddr, index);
  }
}

// Keeps the first format error with the line of the record it was found in.
void IhexScan::Fail(IhexError why) {
  if (img_.Status != kStatusGood) return;
  img_.Status = kStatusFormatError;
  img_.ErrorReason = why;
  const std::uint64_t line = lineFeeds_ + CountLineFeeds(text_, record_) + 1;
  img_.ErrorLine = static_cast<std::uint32_t>(std::min<std::uint64_t>(line, std::numeric_limits<std::uint32_t>::max()));
}

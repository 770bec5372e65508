// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's scan written out rule by rule, a pair at a time with the end
// test after every character: slow and plain, the reference against which
// Tihr::LoadFromText is compared. The one liberty: a record whose checksum
// ends the text is applied, as the reader does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "hexfile/ihexreader.h"

// Scans the text once from colon to colon and writes what the records say into the caller's image.
// Run collects a whole record through Pair, checks its sum and then lets Apply act on it. stopped_
// ends the scan and cut_ marks a record that must not be applied; the image's Status is a stop
// flag too, set by Fail and read by EndTest. The object keeps only a reference and a pointer, so
// image and text must outlive it.
class IhexModel {
 public:
  IhexModel(Tihr& img, const char* text, std::size_t size)
      : img_(img), text_(reinterpret_cast<const unsigned char*>(text)), size_(size) {}

  void Run() {
    // An image that comes in with an error keeps it: the first Pair then stops the scan before any
    // record is applied.
    if (img_.Status == 0) {
      img_.ErrorLine = 0;
      img_.ErrorReason = IhexError::None;
    }
    while (!stopped_) {
      std::uint8_t data[256] = {};
      cut_ = false;
      while (pos_ < size_ && text_[pos_] != ':') ++pos_;
      if (pos_ >= size_) return;
      record_ = pos_++;
      const std::uint8_t count = Pair();
      const std::uint8_t high = Pair();
      const std::uint8_t low = Pair();
      const std::uint8_t type = Pair();
      for (unsigned k = 0; k < count && !stopped_; ++k) data[k] = Pair();
      const std::uint8_t checksum = Pair();
      // For :0100000041BE the sum is 0x01 + 0x41 + 0xBE = 0x100, which is 0 modulo 256.
      unsigned sum = count + high + low + type + checksum;
      for (unsigned k = 0; k < count; ++k) sum += data[k];
      if (sum % 256 != 0) Fail(IhexError::ChecksumMismatch);
      // Only a cut record is dropped. One with a wrong checksum is still applied, and EndTest then
      // ends the scan.
      if (!cut_) Apply(count, static_cast<std::uint16_t>(high * 256 + low), type, data);
      EndTest();
    }
  }

 private:
  void EndTest() {
    if (pos_ >= size_ || img_.Status != 0) stopped_ = true;
  }

  static int Digit(unsigned char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  std::uint8_t Pair() {
    EndTest();
    if (stopped_) return Cut();
    const int first = Digit(text_[pos_++]);
    EndTest();
    if (stopped_) return Cut();
    const int second = Digit(text_[pos_++]);
    EndTest();
    // Tested only once both characters are read, so text that ends after the first is a cut, not a
    // bad digit.
    if (first < 0 || second < 0) {
      stopped_ = true;
      Fail(IhexError::BadHexDigit);
      return Cut();
    }
    return static_cast<std::uint8_t>(first * 16 + second);
  }

  std::uint8_t Cut() {
    cut_ = true;
    return 0;
  }

  void Apply(std::uint8_t count, std::uint16_t address, std::uint8_t type, const std::uint8_t* data) {
    const bool shapeOk2 = count == 2 && address == 0;
    const bool shapeOk4 = count == 4 && address == 0;
    switch (type) {
      case 0: {
        // At most one flag is set. A segment base of 0x1000 and a linear base of 1 both give
        // 0x10000.
        const std::uint32_t base = linFlag_ ? linBase_ * 65536u : segFlag_ ? segBase_ * 16u : 0u;
        if (count == 0) Fail(IhexError::EmptyDataRecord);
        for (std::uint32_t k = 0; k < count; ++k) {
          const std::uint32_t index = base + address + k;
          if (index > kImageLast) {
            Fail(IhexError::AddressTooHigh);
            // Bytes of the record below the limit stay stored.
            continue;
          }
          img_.Data[index] = data[k];
          if (index >= img_.MaxAddr) img_.MaxAddr = index;
          if (index <= img_.MinAddr) img_.MinAddr = index;
        }
        break;
      }
      case 1:
        if (count != 0) Fail(IhexError::BadEofRecord);
        stopped_ = true;
        break;
      case 2:
      case 4:
        if (!shapeOk2) {
          Fail(IhexError::BadExtendedRecord);
        } else if (type == 2) {
          // Each kind of base clears the other, so the latest record alone decides.
          segBase_ = static_cast<std::uint16_t>(data[0] * 256 + data[1]);
          segFlag_ = true;
          linBase_ = 0;
          linFlag_ = false;
        } else {
          linBase_ = static_cast<std::uint16_t>(data[0] * 256 + data[1]);
          linFlag_ = true;
          segBase_ = 0;
          segFlag_ = false;
        }
        break;
      case 3:
      case 5:
        if (!shapeOk4) {
          Fail(IhexError::BadExtendedRecord);
        } else if (type == 3) {
          img_.StartSeg = static_cast<std::uint16_t>(data[0] * 256 + data[1]);
          img_.StartOfs = static_cast<std::uint16_t>(data[2] * 256 + data[3]);
        } else {
          img_.StartLinear =
              (std::uint32_t{data[0]} << 24) + (std::uint32_t{data[1]} << 16) + (std::uint32_t{data[2]} << 8) + data[3];
        }
        break;
      default:
        Fail(IhexError::UnknownType);
    }
  }

  void Fail(IhexError why) {
    // The first error wins: the checksum test that follows a bad digit cannot replace its reason.
    if (img_.Status != 0) return;
    img_.Status = 2;
    img_.ErrorReason = why;
    // Counts the line feeds before the record's colon, so after two of them the line is 3.
    img_.ErrorLine = 1 + static_cast<std::uint32_t>(std::count(text_, text_ + record_, '\n'));
  }

  Tihr& img_;
  const unsigned char* text_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::size_t record_ = 0;
  bool stopped_ = false;
  bool cut_ = false;
  std::uint16_t segBase_ = 0;
  std::uint16_t linBase_ = 0;
  bool segFlag_ = false;
  bool linFlag_ = false;
};

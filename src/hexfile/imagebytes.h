// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of an image record (Tihr::Data): 1,048,577 of them, index =
// address. Emptied, every byte reads 0xFF, yet none is written: memory is
// written from index 0 up as far as writes reach, so a run that uses 512
// bytes touches one page instead of 257. Reading never writes, so a const
// record stays const.
//
//   img.Data[i] = v;                          // the bytes below i are written first
//   const std::uint8_t w = constImg.Data[j];  // 0xFF where never written
//   std::memcpy(img.Data.Span(first, n), from, n);
//   std::vector<std::uint8_t> spare;
//   const std::uint8_t* p = constImg.Data.View(first, n, spare);  // n bytes to read
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr std::uint32_t kImageLast = 0x100000;      // last index of Data
inline constexpr std::size_t kImageSize = kImageLast + 1;  // 1,048,577 bytes

class ImageBytes {
 public:
  // Every byte 0xFF again; writes nothing.
  void Empty() { filled_ = 0; }

  std::uint8_t operator[](std::uint32_t i) const { return i < filled_ ? bytes_[i] : std::uint8_t{0xFF}; }
  std::uint8_t& operator[](std::uint32_t i) {
    Reach(i);
    return bytes_[i];
  }

  // Data[first..first + count) to write into; count > 0, first + count at
  // most kImageSize.
  std::uint8_t* Span(std::uint32_t first, std::size_t count) {
    Reach(static_cast<std::uint32_t>(first + count - 1));
    return bytes_ + first;
  }
  // All of it, as a plain array.
  std::uint8_t* data() { return Span(0, kImageSize); }
  std::uint8_t* begin() { return data(); }
  std::uint8_t* end() { return bytes_ + kImageSize; }
  static constexpr std::size_t size() { return kImageSize; }

  // Data[first..first + count) to read: the record's own memory where it
  // is written, else a copy in `spare` (made as large as needed).
  const std::uint8_t* View(std::uint32_t first, std::size_t count, std::vector<std::uint8_t>& spare) const {
    if (first + count <= filled_) return bytes_ + first;
    if (spare.size() < count) spare.resize(count);
    CopyTo(first, count, spare.data());
    return spare.data();
  }
  // The same bytes copied to `into`.
  void CopyTo(std::uint32_t first, std::size_t count, std::uint8_t* into) const;

  // Writes nothing that can be seen: makes Data[0..last] memory now, in one
  // go, for a caller that knows it is about to write that far.
  void Reserve(std::uint32_t last) { Reach(last); }

  bool operator==(const ImageBytes& other) const;

  // Where the bytes begin in the object: the record's block aligns them.
  static std::size_t BytesOffset();

 private:
  void Reach(std::uint32_t last) {
    if (last >= filled_) FillTo(last);
  }
  void FillTo(std::uint32_t last);

  std::uint32_t filled_;            // bytes_[0..filled_) are written
  std::uint8_t bytes_[kImageSize];  // last, so that it can start a span of its own
};

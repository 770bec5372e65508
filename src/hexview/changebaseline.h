// SPDX-License-Identifier: GPL-3.0-or-later
// The image as it was last read from a file, written to one, or built by
// Defaults or Empty: what the grid and the captions mark changes against,
// and what tells whether anything is unsaved.
//
//   baseline.Take(buffer, total);  // after a read, write, Defaults, Empty
//   buffer[i] = 7;
//   if (baseline.Differs(buffer, i)) was = baseline.Was(i);  // the cell's mark and old value
//   if (baseline.AnyDiffers(buffer)) ask = true;             // ask before the command goes on
//
// A byte counts as changed when it differs from the baseline's. Only bytes
// 0..Total-1 of the time it was taken count: Total changes only where a new
// baseline is taken, and bytes beyond it are neither shown nor saved.
#pragma once

#include <cstdint>
#include <vector>

class ChangeBaseline {
 public:
  void Take(const std::uint8_t* buffer, std::int32_t total);
  std::int32_t Size() const { return static_cast<std::int32_t>(bytes_.size()); }

  // Whether byte i of `buffer` differs; false outside 0..Size()-1.
  bool Differs(const std::uint8_t* buffer, std::int32_t i) const {
    return i >= 0 && i < Size() && buffer[i] != bytes_[static_cast<std::size_t>(i)];
  }
  // The baseline's byte i; i must lie in 0..Size()-1.
  std::uint8_t Was(std::int32_t i) const { return bytes_[static_cast<std::size_t>(i)]; }

  // Whether any byte of first..last differs.
  bool RangeDiffers(const std::uint8_t* buffer, std::int32_t first, std::int32_t last) const;
  bool AnyDiffers(const std::uint8_t* buffer) const;

 private:
  std::vector<std::uint8_t> bytes_;
};

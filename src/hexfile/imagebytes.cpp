// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/imagebytes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "hexfile/imagememory.h"

namespace {

constexpr std::size_t kPage = 4096;
// From about this much on, one huge page (one fault, 2 MiB cleared by the
// kernel) costs less than the ordinary pages it replaces (a fault each).
constexpr std::size_t kHugeFill = std::size_t{256} << 10;

}  // namespace

std::size_t ImageBytes::BytesOffset() {
  static_assert(std::is_standard_layout_v<ImageBytes>, "offsetof(ImageBytes, bytes_) must be defined");
  return offsetof(ImageBytes, bytes_);
}

void ImageBytes::FillTo(std::uint32_t last) {
  // In steps that at least double what is filled, so that a load reaching
  // its bytes in order fills about ten times, not once a page.
  std::size_t end = std::max(std::size_t{last} + 1, std::size_t{filled_} * 2);
  end = std::min(kImageSize, (end + kPage - 1) / kPage * kPage);
  // The first fill decides how the span is backed.
  if (filled_ == 0 && end >= kHugeFill) PreferHugePages(bytes_, kImageSize);
  std::memset(bytes_ + filled_, 0xFF, end - filled_);
  filled_ = static_cast<std::uint32_t>(end);
}

void ImageBytes::CopyTo(std::uint32_t first, std::size_t count, std::uint8_t* into) const {
  const std::size_t written = first < filled_ ? std::min<std::size_t>(filled_ - first, count) : 0;
  std::memcpy(into, bytes_ + first, written);
  std::memset(into + written, 0xFF, count - written);
}

bool ImageBytes::operator==(const ImageBytes& other) const {
  const ImageBytes& shorter = filled_ <= other.filled_ ? *this : other;
  const ImageBytes& longer = filled_ <= other.filled_ ? other : *this;
  if (std::memcmp(bytes_, other.bytes_, shorter.filled_) != 0) return false;
  return std::all_of(longer.bytes_ + shorter.filled_, longer.bytes_ + longer.filled_,
                     [](std::uint8_t b) { return b == 0xFF; });
}

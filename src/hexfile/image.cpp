// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "hexfile/imagememory.h"

namespace {

// Data begins a span of its own in the record's block.
static_assert(std::is_standard_layout_v<Tihr>, "offsetof(Tihr, Data) must be defined");
constexpr std::size_t kDataOffset = offsetof(Tihr, Data);

constexpr std::size_t kPage = 4096;
// From about this much on, one huge page (one fault, 2 MiB cleared by the
// kernel) costs less than the ordinary pages it replaces (a fault each).
constexpr std::size_t kHugeFill = std::size_t{256} << 10;

}  // namespace

void* Tihr::operator new(std::size_t size) { return AllocateImageMemory(size, kDataOffset); }

void Tihr::operator delete(void* block, std::size_t size) noexcept { ReleaseImageMemory(block, size, kDataOffset); }

void Tihr::ClearOnDemand() {
  FileName.clear();
  Status = kStatusGood;
  MaxAddr = 0;
  MinAddr = 0xFFFFFFFF;
  Filled = 0;
  ErrorLine = 0;
  ErrorReason = IhexError::None;
  OpenError = 0;
}

void Tihr::Clear() {
  ClearOnDemand();
  Reach(kImageLast);
}

void Tihr::FillTo(std::uint32_t last) const {
  // In steps that at least double what is filled, so that a load reaching
  // its bytes in order fills about ten times, not once a page.
  std::size_t end = std::max(std::size_t{last} + 1, std::size_t{Filled} * 2);
  end = std::min(kImageSize, (end + kPage - 1) / kPage * kPage);
  // The first fill decides how the span is backed.
  if (Filled == 0 && end >= kHugeFill) PreferHugePages(const_cast<std::uint8_t*>(Data), kImageSize);
  // The record is never made const, only seen through const references.
  std::memset(const_cast<std::uint8_t*>(Data) + Filled, 0xFF, end - Filled);
  Filled = static_cast<std::uint32_t>(end);
}

namespace {

// Default-initialised: Clear sets every field but the start values.
std::unique_ptr<Tihr> FreshImage() {
  std::unique_ptr<Tihr> image(new Tihr);
  image->StartSeg = 0;
  image->StartOfs = 0;
  image->StartLinear = 0;
  return image;
}

}  // namespace

std::unique_ptr<Tihr> ClearedImage() {
  std::unique_ptr<Tihr> image = FreshImage();
  image->Clear();
  return image;
}

std::unique_ptr<Tihr> ClearedImageOnDemand() {
  std::unique_ptr<Tihr> image = FreshImage();
  image->ClearOnDemand();
  return image;
}

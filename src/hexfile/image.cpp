// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/image.h"

#include <cstddef>
#include <type_traits>

#include "hexfile/imagememory.h"

namespace {

// Data's bytes begin a span of their own in the record's block.
static_assert(std::is_standard_layout_v<Tihr>, "offsetof(Tihr, Data) must be defined");
std::size_t DataOffset() { return offsetof(Tihr, Data) + ImageBytes::BytesOffset(); }

}  // namespace

void* Tihr::operator new(std::size_t size) { return AllocateImageMemory(size, DataOffset()); }

void Tihr::operator delete(void* block, std::size_t size) noexcept { ReleaseImageMemory(block, size, DataOffset()); }

void Tihr::Clear() {
  FileName.clear();
  Status = kStatusGood;
  MaxAddr = 0;
  MinAddr = 0xFFFFFFFF;
  ErrorLine = 0;
  ErrorReason = IhexError::None;
  OpenError = 0;
  Data.Empty();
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

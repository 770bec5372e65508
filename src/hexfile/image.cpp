// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/image.h"

#include <cstring>

#include "hexfile/imagememory.h"

void* Tihr::operator new(std::size_t size) { return AllocateImageMemory(size); }

void Tihr::operator delete(void* block, std::size_t size) noexcept { ReleaseImageMemory(block, size); }

void Tihr::Clear() {
  FileName.clear();
  Status = kStatusGood;
  MaxAddr = 0;
  MinAddr = 0xFFFFFFFF;
  std::memset(Data, 0xFF, sizeof Data);
  ErrorLine = 0;
  ErrorReason = IhexError::None;
  OpenError = 0;
}

std::unique_ptr<Tihr> ClearedImage() {
  // Default-initialised: Clear sets every field but the start values.
  std::unique_ptr<Tihr> image(new Tihr);
  image->StartSeg = 0;
  image->StartOfs = 0;
  image->StartLinear = 0;
  image->Clear();
  return image;
}

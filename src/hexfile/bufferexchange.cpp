// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/bufferexchange.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<Tihr> LoadIntoBuffer(const std::string& name, std::uint8_t* buffer, std::int32_t& total) {
  std::unique_ptr<Tihr> image = ClearedImage();
  image->LoadFromFile(name);
  TakeIntoBuffer(*image, buffer, total);
  return image;
}

namespace {

constexpr std::size_t kPage = 4096;

}  // namespace

std::size_t TakenBytes(std::int32_t total) {
  const std::size_t shown = total > 0 ? static_cast<std::size_t>(total) : 1;
  return std::min(kImageSize, (shown + kPage - 1) / kPage * kPage);
}

void TakeIntoBuffer(const Tihr& image, std::uint8_t* buffer, std::int32_t& total) {
  if (image.Status != kStatusGood) return;
  const auto shown = static_cast<std::int32_t>(image.MaxAddr + 1);
  image.Data.CopyTo(0, TakenBytes(shown), buffer);
  total = shown;
}

bool SaveFromBuffer(const std::uint8_t* buffer, Tihr& image, const std::string& name) {
  image.Status = kStatusGood;
  // Only the saved range: a small image's save touches a page or two of the
  // record, not its mebibyte.
  if (image.MinAddr <= image.MaxAddr && image.MaxAddr < kImageSize) {
    const std::size_t count = image.MaxAddr - image.MinAddr + 1;
    std::memcpy(image.Data.Span(image.MinAddr, count), buffer + image.MinAddr, count);
  }
  return image.SaveToFile(name);
}

void IncludeInSave(Tihr& image, std::uint32_t index) {
  if (index < image.MinAddr) image.MinAddr = index;
}

void StoreByte(EditBuffer& image, std::uint32_t index, std::uint8_t value) {
  image.Buffer[index] = value;
  if (image.HexImage) IncludeInSave(*image.HexImage, index);
}

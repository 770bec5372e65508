// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/bufferexchange.h"

#include <algorithm>
#include <cstring>

#include "hexfile/ihexreader.h"
#include "hexfile/ihexwriter.h"

std::unique_ptr<Tihr> LoadIntoBuffer(const std::string& name, std::uint8_t* buffer, std::int32_t& total,
                                     FileIdentity* seen) {
  std::unique_ptr<Tihr> image = ClearedImage();
  const FileIdentity identity = LoadIhexFile(*image, name);
  // Set whatever Status the read left, so an identity alone does not mean that the buffer was
  // filled.
  if (seen) *seen = identity;
  TakeIntoBuffer(*image, buffer, total);
  return image;
}

namespace {

constexpr std::size_t kPage = 4096;

}  // namespace

std::size_t TakenBytes(std::int32_t total) {
  const std::size_t shown = total > 0 ? static_cast<std::size_t>(total) : 1;
  // Rounds up to whole pages: 1 gives 4096 and 4097 gives 8192. The cap matters because
  // kImageSize, 1048577, is one byte more than 256 pages.
  return std::min(kImageSize, (shown + kPage - 1) / kPage * kPage);
}

void TakeIntoBuffer(const Tihr& image, std::uint8_t* buffer, std::int32_t& total) {
  if (image.Status != kStatusGood || image.MinAddr > image.MaxAddr) return;
  const auto shown = static_cast<std::int32_t>(image.MaxAddr + 1);
  // Copies from address 0, not MinAddr: data at 0x100 to 0x1FF gives a total of 512 and replaces
  // the buffer's first 4096 bytes.
  image.Data.CopyTo(0, TakenBytes(shown), buffer);
  total = shown;
}

bool SaveFromBuffer(const std::uint8_t* buffer, Tihr& image, const std::string& name) {
  WrittenContent ignored;
  return SaveFromBuffer(buffer, image, name, ignored);
}

bool SaveFromBuffer(const std::uint8_t* buffer, Tihr& image, const std::string& name, WrittenContent& written) {
  image.Status = kStatusGood;
  // Only the saved range: a small image's save touches a page or two of the
  // record, not its mebibyte.
  if (image.MinAddr <= image.MaxAddr && image.MaxAddr < kImageSize) {
    const std::size_t count = image.MaxAddr - image.MinAddr + 1;
    std::memcpy(image.Data.Span(image.MinAddr, count), buffer + image.MinAddr, count);
  }
  // Also reached when the range is empty or out of bounds; nothing was copied then, and the
  // writer's result is passed on.
  return SaveIhexFile(image, name, written);
}

void IncludeInSave(Tihr& image, std::uint32_t index) {
  // With MinAddr 0x100, an edit at 0x20 makes SaveFromBuffer copy the bytes between from the
  // buffer too.
  if (index < image.MinAddr) image.MinAddr = index;
}

void StoreByte(EditBuffer& image, std::uint32_t index, std::uint8_t value) {
  // The record's Data keeps its old byte until SaveFromBuffer copies the range over.
  image.Buffer[index] = value;
  if (image.HexImage) IncludeInSave(*image.HexImage, index);
}

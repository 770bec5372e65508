// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/bufferexchange.h"

#include <cstring>

#include "hexfile/ihexreader.h"
#include "hexfile/ihexwriter.h"

std::unique_ptr<Tihr> LoadIntoBuffer(const std::string& name, std::uint8_t* buffer, std::int32_t& total,
                                     FileIdentity* seen) {
  std::unique_ptr<Tihr> image = ClearedImage();
  const FileIdentity identity = LoadIhexFile(*image, name);
  if (seen) *seen = identity;
  TakeIntoBuffer(*image, buffer, total);
  return image;
}

void TakeIntoBuffer(const Tihr& image, std::uint8_t* buffer, std::int32_t& total) {
  if (image.Status != kStatusGood || image.MinAddr > image.MaxAddr) return;
  image.Data.CopyTo(0, kImageSize, buffer);
  total = static_cast<std::int32_t>(image.MaxAddr + 1);
}

bool SaveFromBuffer(const std::uint8_t* buffer, Tihr& image, const std::string& name) {
  WrittenContent ignored;
  return SaveFromBuffer(buffer, image, name, ignored);
}

bool SaveFromBuffer(const std::uint8_t* buffer, Tihr& image, const std::string& name, WrittenContent& written) {
  image.Status = kStatusGood;
  std::memcpy(image.Data.data(), buffer, kImageSize);
  return SaveIhexFile(image, name, written);
}

void IncludeInSave(Tihr& image, std::uint32_t index) {
  if (index < image.MinAddr) image.MinAddr = index;
}

void StoreByte(EditBuffer& image, std::uint32_t index, std::uint8_t value) {
  image.Buffer[index] = value;
  if (image.HexImage) IncludeInSave(*image.HexImage, index);
}

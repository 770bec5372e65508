#include "hexfile/image.h"

#include <cstring>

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
  auto image = std::make_unique<Tihr>();
  image->Clear();
  return image;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The image as the document (document/imagedocument.h) holds it: the one
// image record, the edit buffer of the record's size, and how many of its
// bytes are shown. hexfile/bufferexchange.h moves an image between a file,
// the record and the buffer.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "hexfile/image.h"

struct FreeDeleter {
  void operator()(void* p) const noexcept { std::free(p); }
};

inline std::uint8_t* ZeroedBytes(std::size_t size) {
  void* p = std::calloc(size, 1);
  if (!p) throw std::bad_alloc();
  return static_cast<std::uint8_t*>(p);
}

struct EditBuffer {
  std::unique_ptr<Tihr> HexImage;  // the one image record, or none
  // One fixed array of the image's size, all zero at start, never resized;
  // only the first Total bytes are shown, the rest travel with every whole
  // copy. calloc leaves the pages untouched until they are used, which keeps
  // a mebibyte of page faults out of the start-up.
  const std::unique_ptr<std::uint8_t[], FreeDeleter> Buffer{ZeroedBytes(kImageSize)};
  std::int32_t Total = 0;  // bytes of Buffer shown and edited
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/binfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "hexfile/atomicfile.h"
#include "hexfile/ihexwriter.h"
#include "hexfile/readonlyfile.h"

namespace {

EInOutError TooLarge(const std::string& name) {
  return EInOutError(name, "larger than " + std::to_string(kImageSize) + " bytes", EFBIG);
}

// The bytes of `file` into img from address 0, a window at a time; stops at
// the first byte past the image.
void ReadBytes(Tihr& img, ReadOnlyFile& file, const std::string& name) {
  constexpr std::size_t kWindow = std::size_t{64} << 10;
  char window[kWindow];
  std::size_t size = 0;
  for (;;) {
    // Asks for one byte past the image at most: that byte alone tells.
    const std::size_t want = std::min(kWindow, kImageSize + 1 - size);
    const std::size_t got = file.Read(window, want);
    if (got == 0) break;
    if (size + got > kImageSize) throw TooLarge(name);
    std::memcpy(img.Data.Span(static_cast<std::uint32_t>(size), got), window, got);
    size += got;
    if (got < want) break;
  }
  if (size > 0) {
    img.MinAddr = 0;
    img.MaxAddr = static_cast<std::uint32_t>(size - 1);
  }
}

}  // namespace

void LoadBinFile(Tihr& img, const std::string& name) {
  ReadOnlyFile file(name);
  if (file.Size() > kImageSize) throw TooLarge(name);
  ReadBytes(img, file, name);
}

void LoadBinStdin(Tihr& img) {
  ReadOnlyFile in = ReadOnlyFile::StandardInput();
  ReadBytes(img, in, ReadOnlyFile::kStandardInputName);
}

void WriteBinBytes(const Tihr& img, const IhexSink& sink) {
  std::vector<std::uint8_t> spare;
  const std::size_t size = std::size_t{img.MaxAddr} + 1;
  sink(reinterpret_cast<const char*>(img.Data.View(0, size, spare)), size);
}

bool SaveBinFile(const Tihr& img, const std::string& name) {
  if (!ReadyToSave(img)) return false;
  AtomicFile file(name);
  WriteBinBytes(img, [&](const char* p, std::size_t n) { file.Write(p, n); });
  file.Commit();
  return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/binfile.h"

#include <system_error>

#include "hexfile/atomicfile.h"
#include "hexfile/ihexwriter.h"
#include "hexfile/readfailure.h"
#include "hexfile/readonlyfile.h"

std::string LoadBinFile(Tihr& img, const std::string& name) {
  ReadOnlyFile file(name);
  if (!file.IsOpen()) {
    return OpenFailureReason(file.Error());
  }
  if (file.Size() > kImageSize) return "larger than " + std::to_string(kImageSize) + " bytes";
  // A file that shrinks while it is read leaves 0xFF after its last byte.
  if (file.Size() > 0) img.Reach(static_cast<std::uint32_t>(file.Size() - 1));
  std::size_t delivered = 0;
  if (!file.Read(reinterpret_cast<char*>(img.Data), static_cast<std::size_t>(file.Size()), delivered)) {
    return std::generic_category().message(file.Error());
  }
  if (delivered > 0) {
    img.MinAddr = 0;
    img.MaxAddr = static_cast<std::uint32_t>(delivered - 1);
  }
  return {};
}

bool SaveBinFile(const Tihr& img, const std::string& name) {
  if (!ReadyToSave(img)) return false;
  img.Reach(img.MaxAddr);
  AtomicFile file(name);
  file.Write(img.Data, std::size_t{img.MaxAddr} + 1);
  file.Commit();
  return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/defaultimage.h"

#include <algorithm>
#include <cerrno>

#include "params/defaultsfile.h"
#include "platform/openfile.h"

void FreshImage(std::uint8_t* buffer, std::int32_t& total, Tihr& image) {
  std::fill_n(buffer, kFreshImageSize, std::uint8_t{0xFF});
  total = kFreshImageSize;
  image.MinAddr = 0;
  image.MaxAddr = static_cast<std::uint32_t>(total - 1);
}

std::vector<std::string> DefaultLinesAt(const std::string& path, char separator) {
  // As in LoadOrCreateDefaults, a dangling link or a directory at the name is
  // reported by the read, not passed over; so is a name that cannot be looked
  // at (a folder without search permission).
  if (!NameExists(path) && (errno == ENOENT || errno == ENOTDIR)) return BuiltInDefaultLines(separator);
  return ReadDefaultsFile(path);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/changebaseline.h"

#include <algorithm>
#include <cstring>

// Keeps a private copy of the image's first total bytes and compares a later buffer with it, the
// copy's length bounding the range.
void ChangeBaseline::Take(const std::uint8_t* buffer, std::int32_t total) {
  bytes_.assign(buffer, buffer + std::max<std::int32_t>(total, 0));
}

bool ChangeBaseline::RangeDiffers(const std::uint8_t* buffer, std::int32_t first, std::int32_t last) const {
  first = std::max<std::int32_t>(first, 0);
  // An empty baseline makes last -1, below first, so memcmp is never reached.
  last = std::min(last, Size() - 1);
  if (first > last) return false;
  const auto offset = static_cast<std::size_t>(first);
  // last is inclusive: 4..6 compares 3 bytes.
  return std::memcmp(buffer + offset, bytes_.data() + offset, static_cast<std::size_t>(last - first) + 1) != 0;
}

bool ChangeBaseline::AnyDiffers(const std::uint8_t* buffer) const { return RangeDiffers(buffer, 0, Size() - 1); }

// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/changebaseline.h"

#include <algorithm>

void ChangeBaseline::Take(const std::uint8_t* buffer, std::int32_t total) {
  bytes_.assign(buffer, buffer + std::max<std::int32_t>(total, 0));
  written_.assign(bytes_.size(), false);
  writes_.clear();
}

void ChangeBaseline::NoteWrites(std::int32_t first, std::int32_t last) {
  first = std::max<std::int32_t>(first, 0);
  last = std::min(last, Size() - 1);
  for (std::int32_t i = first; i <= last; ++i) {
    if (written_[static_cast<std::size_t>(i)]) continue;
    written_[static_cast<std::size_t>(i)] = true;
    writes_.push_back(i);
  }
}

bool ChangeBaseline::RangeDiffers(const std::uint8_t* buffer, std::int32_t first, std::int32_t last) const {
  for (std::int32_t i = std::max<std::int32_t>(first, 0); i <= std::min(last, Size() - 1); ++i)
    if (Differs(buffer, i)) return true;
  return false;
}

bool ChangeBaseline::AnyDiffers(const std::uint8_t* buffer) const {
  return std::any_of(writes_.begin(), writes_.end(), [&](std::int32_t i) { return Differs(buffer, i); });
}

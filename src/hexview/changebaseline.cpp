#include "hexview/changebaseline.h"

#include <algorithm>
#include <cstring>

void ChangeBaseline::Take(const std::uint8_t* buffer, std::int32_t total) {
  bytes_.assign(buffer, buffer + std::max<std::int32_t>(total, 0));
}

bool ChangeBaseline::RangeDiffers(const std::uint8_t* buffer, std::int32_t first, std::int32_t last) const {
  first = std::max<std::int32_t>(first, 0);
  last = std::min(last, Size() - 1);
  if (first > last) return false;
  return std::memcmp(buffer + first, bytes_.data() + first, static_cast<std::size_t>(last - first + 1)) != 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The blocks that image records live in: zero-filled, with the span aligned
// for a huge page, usable to their last byte, and each one apart from the
// others.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "hexfile/image.h"
#include "hexfile/imagememory.h"

namespace {

TEST(ImageMemory, BlocksAreZeroAlignedAndWholeForEverySize) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  struct Case {
    std::size_t size, span;
  };
  for (const Case c : {Case{1, 0}, Case{sizeof(Tihr), 40}, Case{kHuge - 1, 4095}, Case{kHuge, 4096},
                       Case{kHuge + 1, 4097}, Case{3 * kHuge + 5, kHuge + 3}}) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << ", span " << c.span);
    auto* a = static_cast<unsigned char*>(AllocateImageMemory(c.size, c.span));
    auto* b = static_cast<unsigned char*>(AllocateImageMemory(c.size, c.span));
    // Under AddressSanitizer a block is a plain heap block, aligned as any.
    if (kImageMemoryAlignment > alignof(std::max_align_t)) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a + c.span) % kImageMemoryAlignment, 0u);
    }
    EXPECT_TRUE(a + c.size <= b || b + c.size <= a) << "blocks overlap";
    const auto zero = std::make_unique<unsigned char[]>(c.size);
    EXPECT_EQ(std::memcmp(a, zero.get(), c.size), 0);
    PreferHugePages(a + c.span, c.size - c.span);
    std::memset(a, 0xA5, c.size);
    std::memset(b, 0x5A, c.size);
    EXPECT_EQ(a[0], 0xA5);
    EXPECT_EQ(a[c.size - 1], 0xA5);
    ReleaseImageMemory(a, c.size, c.span);
    ReleaseImageMemory(b, c.size, c.span);
  }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The blocks that image records live in: zero-filled, with the span aligned
// for a huge page, usable to their last byte, and each one apart from the
// others, also when a block given back is handed out again.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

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

// A block given back and taken again holds zeros as a fresh one does, is
// aligned the same, and is never handed out twice; a block of another size
// or span is never a given-back one cut to fit.
TEST(ImageMemory, AGivenBackBlockComesBackAsAFreshOne) {
  struct Case {
    std::size_t size, span;
  };
  for (const Case c : {Case{sizeof(Tihr), 40}, Case{4096, 0}}) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << ", span " << c.span);
    const auto zero = std::make_unique<unsigned char[]>(c.size + 1);
    auto* a = static_cast<unsigned char*>(AllocateImageMemory(c.size, c.span));
    std::memset(a, 0xA5, c.size);
    ReleaseImageMemory(a, c.size, c.span);
    auto* b = static_cast<unsigned char*>(AllocateImageMemory(c.size, c.span));
    auto* other = static_cast<unsigned char*>(AllocateImageMemory(c.size, c.span));
    auto* larger = static_cast<unsigned char*>(AllocateImageMemory(c.size + 1, c.span));
    for (unsigned char* block : {b, other}) {
      EXPECT_EQ(std::memcmp(block, zero.get(), c.size), 0);
      if (kImageMemoryAlignment > alignof(std::max_align_t)) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block + c.span) % kImageMemoryAlignment, 0u);
      }
    }
    EXPECT_EQ(std::memcmp(larger, zero.get(), c.size + 1), 0);
    EXPECT_TRUE(b + c.size <= other || other + c.size <= b) << "one block handed out twice";
    ReleaseImageMemory(larger, c.size + 1, c.span);
    ReleaseImageMemory(other, c.size, c.span);
    ReleaseImageMemory(b, c.size, c.span);
  }
}

// Records made and dropped in several threads at once: each finds its block
// zero-filled and keeps what it writes until it lets the block go.
TEST(ImageMemory, BlocksTakenAndGivenBackInThreadsStayEachThreadsOwn) {
  constexpr std::size_t kSize = 64 << 10;
  std::vector<std::thread> threads;
  std::vector<int> faults(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &faults] {
      for (int round = 0; round < 200; ++round) {
        auto* block = static_cast<unsigned char*>(AllocateImageMemory(kSize, 0));
        if (block[0] != 0 || block[kSize - 1] != 0) ++faults[t];
        std::memset(block, t + 1, kSize);
        std::this_thread::yield();
        if (block[0] != t + 1 || block[kSize / 2] != t + 1 || block[kSize - 1] != t + 1) ++faults[t];
        ReleaseImageMemory(block, kSize, 0);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(faults, std::vector<int>(8, 0));
}

}  // namespace

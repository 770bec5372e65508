// SPDX-License-Identifier: GPL-3.0-or-later
// The one block of image memory kept after it was given back, so that the
// next record of its size takes its pages again (imagememory_posix.cpp,
// imagememory_win32.cpp): a read makes a record and then lets the one
// before go, and a fresh block costs page faults and the system's clearing
// of its pages. At most one is kept, the newest.
#pragma once

#include <atomic>
#include <cstddef>

struct SpareBlock {
  struct Block {
    void* at;
    std::size_t size, span;
  };

  // `with` in place of the spare; the spare that was there.
  Block Swap(Block with) {
    while (busy_.test_and_set(std::memory_order_acquire)) {
    }
    const Block was = block_;
    block_ = with;
    busy_.clear(std::memory_order_release);
    return was;
  }

 private:
  std::atomic_flag busy_;  // held while block_ is read or set
  Block block_{};
};

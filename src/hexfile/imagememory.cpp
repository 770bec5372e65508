// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/imagememory.h"

#include <cstdint>
#include <cstring>
#include <new>

#include <sys/mman.h>

#if defined(CRUISE_ADDRESS_SANITIZER)

void* AllocateImageMemory(std::size_t size) { return std::memset(::operator new(size), 0, size); }

void ReleaseImageMemory(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t kHugePage = kImageMemoryAlignment;

constexpr std::size_t WholeHugePages(std::size_t size) { return (size + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* AllocateImageMemory(std::size_t size) {
  const std::size_t span = WholeHugePages(size);
  // One huge page more than needed, so that an aligned span lies inside;
  // the rest is given back at once.
  void* raw = ::mmap(nullptr, span + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = WholeHugePages(start);
  if (aligned > start) ::munmap(raw, aligned - start);
  if (const std::size_t tail = start + kHugePage - aligned; tail > 0) {
    ::munmap(reinterpret_cast<void*>(aligned + span), tail);
  }
  void* block = reinterpret_cast<void*>(aligned);
  // Only a hint: without huge pages the block works the same.
  ::madvise(block, span, MADV_HUGEPAGE);
  return block;
}

void ReleaseImageMemory(void* block, std::size_t size) noexcept { ::munmap(block, WholeHugePages(size)); }

#endif

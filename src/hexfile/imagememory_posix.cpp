// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/imagememory.h"

#include <cstdint>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "hexfile/spareblock.h"

#if defined(CRUISE_ADDRESS_SANITIZER)

void* AllocateImageMemory(std::size_t size, std::size_t) { return std::memset(::operator new(size), 0, size); }

void ReleaseImageMemory(void* block, std::size_t, std::size_t) noexcept { ::operator delete(block); }

void PreferHugePages(void*, std::size_t) noexcept {}

#else

namespace {

constexpr std::uintptr_t kHugePage = kImageMemoryAlignment;
constexpr std::uintptr_t kPage = 4096;

constexpr std::uintptr_t RoundUp(std::uintptr_t n, std::uintptr_t unit) { return (n + unit - 1) / unit * unit; }
constexpr std::uintptr_t RoundDown(std::uintptr_t n, std::uintptr_t unit) { return n / unit * unit; }

// The mapped range of a block at `block`: from the page of its first byte
// to the end of the huge page that holds its last, so that the span's huge
// pages lie wholly inside the mapping.
struct Mapped {
  std::uintptr_t first, end;
};

Mapped MappedRange(std::uintptr_t block, std::size_t size, std::size_t span) {
  const std::uintptr_t aligned = block + span;
  return {RoundDown(block, kPage), aligned + RoundUp(size - span, kHugePage)};
}

// The block kept for the next record (hexfile/spareblock.h); constant-
// initialised and without a destructor, so that a record released during
// the program's exit still finds it.
constinit SpareBlock gSpare{};

void Unmap(const SpareBlock::Block& block) {
  const Mapped kept = MappedRange(reinterpret_cast<std::uintptr_t>(block.at), block.size, block.span);
  ::munmap(reinterpret_cast<void*>(kept.first), kept.end - kept.first);
}

}  // namespace

void* AllocateImageMemory(std::size_t size, std::size_t span) {
  const SpareBlock::Block spare = gSpare.Swap({});
  if (spare.at != nullptr && spare.size == size && spare.span == span) {
    // Zero-filled as a fresh mapping is; its pages are there already.
    return std::memset(spare.at, 0, size);
  }
  if (spare.at != nullptr) Unmap(spare);
  // Room for the header's pages, the aligned span, and a huge page of play
  // to find the alignment in; what lies outside is given back at once.
  const std::uintptr_t length = RoundUp(span, kPage) + RoundUp(size - span, kHugePage) + kHugePage;
  void* raw = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t block = RoundUp(start + span, kHugePage) - span;
  const Mapped kept = MappedRange(block, size, span);
  if (kept.first > start) ::munmap(raw, kept.first - start);
  if (start + length > kept.end) ::munmap(reinterpret_cast<void*>(kept.end), start + length - kept.end);
  return reinterpret_cast<void*>(block);
}

void ReleaseImageMemory(void* block, std::size_t size, std::size_t span) noexcept {
  const SpareBlock::Block was = gSpare.Swap({block, size, span});
  if (was.at != nullptr) Unmap(was);
}

void PreferHugePages(void* from, std::size_t size) noexcept {
  ::madvise(from, RoundUp(size, kHugePage), MADV_HUGEPAGE);
}

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
// The image record's memory on Windows: VirtualAlloc gives zero-filled
// pages; the span is aligned inside a reservation one huge page larger, and
// only the pages in use are committed. Large pages need a privilege that a
// desktop user does not hold, so the hint does nothing.
#include "hexfile/imagememory.h"

#include <cstdint>
#include <cstring>
#include <new>

#include <windows.h>

#include "hexfile/spareblock.h"

namespace {

constexpr std::uintptr_t kAlign = kImageMemoryAlignment;
constexpr std::uintptr_t RoundUp(std::uintptr_t n, std::uintptr_t unit) { return (n + unit - 1) / unit * unit; }

// The block kept for the next record (hexfile/spareblock.h); constant-
// initialised and without a destructor, so that a record released during
// the program's exit still finds it.
constinit SpareBlock gSpare{};

void Free(void* block) {
  MEMORY_BASIC_INFORMATION info;
  if (::VirtualQuery(block, &info, sizeof info) != 0) ::VirtualFree(info.AllocationBase, 0, MEM_RELEASE);
}

}  // namespace

void* AllocateImageMemory(std::size_t size, std::size_t span) {
  const SpareBlock::Block spare = gSpare.Swap({});
  if (spare.at != nullptr && spare.size == size && spare.span == span) {
    // Zero-filled as fresh pages are; these are committed already.
    return std::memset(spare.at, 0, size);
  }
  if (spare.at != nullptr) Free(spare.at);
  void* raw = ::VirtualAlloc(nullptr, size + kAlign, MEM_RESERVE, PAGE_NOACCESS);
  if (raw == nullptr) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t block = RoundUp(start + span, kAlign) - span;
  if (::VirtualAlloc(reinterpret_cast<void*>(block), size, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
    ::VirtualFree(raw, 0, MEM_RELEASE);
    throw std::bad_alloc();
  }
  return reinterpret_cast<void*>(block);
}

void ReleaseImageMemory(void* block, std::size_t size, std::size_t span) noexcept {
  const SpareBlock::Block was = gSpare.Swap({block, size, span});
  if (was.at != nullptr) Free(was.at);
}

void PreferHugePages(void*, std::size_t) noexcept {}

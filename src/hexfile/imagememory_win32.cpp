// SPDX-License-Identifier: GPL-3.0-or-later
// The image record's memory on Windows: VirtualAlloc gives zero-filled
// pages; the span is aligned inside a reservation one huge page larger, and
// only the pages in use are committed. Large pages need a privilege that a
// desktop user does not hold, so the hint does nothing.
#include "hexfile/imagememory.h"

#include <cstdint>
#include <new>

#include <windows.h>

namespace {

constexpr std::uintptr_t kAlign = kImageMemoryAlignment;
constexpr std::uintptr_t RoundUp(std::uintptr_t n, std::uintptr_t unit) { return (n + unit - 1) / unit * unit; }

}  // namespace

void* AllocateImageMemory(std::size_t size, std::size_t span) {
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

void ReleaseImageMemory(void* block, std::size_t, std::size_t) noexcept {
  MEMORY_BASIC_INFORMATION info;
  if (::VirtualQuery(block, &info, sizeof info) != 0) ::VirtualFree(info.AllocationBase, 0, MEM_RELEASE);
}

void PreferHugePages(void*, std::size_t) noexcept {}

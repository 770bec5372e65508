// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for the image record, which is about 1 MiB and is cleared to 0xFF
// whole. Taken as 4 KiB pages, that costs a page fault per page (257 of
// them, several microseconds each) before a byte is read; taken as one
// transparent huge page it costs one. The block is aligned to 2 MiB and
// marked for huge pages; where the system has none to give, the same block
// is filled with ordinary pages as it is touched.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define CRUISE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRUISE_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(CRUISE_ADDRESS_SANITIZER)
// Under AddressSanitizer the record stays an ordinary heap block, so that a
// read or write past its end is still reported.
inline constexpr std::size_t kImageMemoryAlignment = alignof(std::max_align_t);
#else
inline constexpr std::size_t kImageMemoryAlignment = std::size_t{2} << 20;  // one huge page
#endif

// A zero-filled block of at least size bytes, aligned to
// kImageMemoryAlignment; std::bad_alloc when there is
// none. Give it back with ReleaseImageMemory and the same size.
void* AllocateImageMemory(std::size_t size);
void ReleaseImageMemory(void* block, std::size_t size) noexcept;

// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for the image record, which is about 1 MiB. Filled whole, as 4 KiB
// pages that costs a page fault per page (257 of them, several microseconds
// each); as one transparent huge page it costs one. Filled only where a run
// uses it, a small image costs one ordinary page. The block is laid out so
// that either can be chosen after the record's header has been written: the
// header lies on ordinary pages before a 2 MiB boundary, the image after it.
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
// read or write past its end is still reported; its span is not aligned.
inline constexpr std::size_t kImageMemoryAlignment = alignof(std::max_align_t);
#else
inline constexpr std::size_t kImageMemoryAlignment = std::size_t{2} << 20;  // one huge page
#endif

// A zero-filled block of at least size bytes in which the byte at offset
// `span` is aligned to kImageMemoryAlignment and no byte before it shares a
// huge page with it; std::bad_alloc when there is none. Give it back with
// ReleaseImageMemory and the same size and span. The block last given back
// is kept and handed out again, cleared, for the next one of its size and
// span (not under AddressSanitizer, so that a use after release is still
// seen): one read's record takes the memory of the record it replaces.
void* AllocateImageMemory(std::size_t size, std::size_t span);
void ReleaseImageMemory(void* block, std::size_t size, std::size_t span) noexcept;

// Asks for huge pages for the size bytes from `from` (an aligned span of a
// block above) before any of them is touched. Only a hint: without huge
// pages the memory works the same.
void PreferHugePages(void* from, std::size_t size) noexcept;

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so allocations on other threads neither fail nor use up the arming.
thread_local bool tFailNext = false;

void* Allocate(std::size_t size) {
  if (tFailNext) {
    // Disarmed before the throw, so that allocations made while the failure is handled succeed.
    tFailNext = false;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like exhausted memory; operator new must give a
  // real pointer even for size 0.
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}

// An armed failure is used up here too, but reaches the caller as null, because nothing may leave
// a noexcept function.
void* AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void FailNextAllocation() { tFailNext = true; }
bool AllocationFailurePending() { return tFailNext; }

// Every form but the aligned ones, which keep their own matching pair.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
// Memory from the operators above comes from malloc, so each delete form must pair with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

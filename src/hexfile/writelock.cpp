// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/writelock.h"

#include <chrono>

LockClock::time_point WaitDeadline(LockClock::time_point now, double seconds) {
  if (!(seconds > 0)) return now;  // NaN too
  // What is left of the clock's range, less a second for the rounding of
  // the conversion below.
  const double left = std::chrono::duration<double>(LockClock::time_point::max() - now).count() - 1;
  if (seconds >= left) return LockClock::time_point::max();
  return now + std::chrono::duration_cast<LockClock::duration>(std::chrono::duration<double>(seconds));
}

std::uint32_t WaitSliceMs(LockClock::time_point now, LockClock::time_point deadline) {
  if (deadline == LockClock::time_point::max()) return kEndlessWaitSlice;
  if (deadline <= now) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  return static_cast<std::uint32_t>(std::min<long long>(left, kLongestWaitSlice));
}

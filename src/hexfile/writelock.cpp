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

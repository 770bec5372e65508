// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that a writing verb holds on its output file for its whole run,
// so that two runs on one file take turns and neither loses the other's
// change:
//
//   WriteLock lock;
//   if (!lock.Acquire(out, wait)) return kExitFailed;  // reported
//   // ... read, change, save out ...
//   lock.NoteSplitLinks();  // after the save
//
// The lock is flock(2) on the file the name leads to. A save replaces that
// file by renaming a new one over it, so a run that waited may hold the lock
// of a file no longer at the name: it then starts again with the file that
// is there now. A name that cannot be opened (missing, no access, not a
// regular file) is not locked; the read or the save reports it. Neither is
// a file on a file system without locks. On Windows the lock is a named
// mutex for the file's final path (write_lock_win32.cpp).
#pragma once

#include <chrono>
#include <string>

#include <sys/types.h>

#if defined(_WIN32)
// The C runtime has no link count type; GetFileInformationByHandle's.
using nlink_t = unsigned long;
#endif

#include <CLI/CLI.hpp>

inline constexpr double kDefaultLockWait = 10.0;  // seconds

using LockClock = std::chrono::steady_clock;

// When a wait of `seconds` from `now` ends: `now` for 0 or less (or NaN),
// and the clock's last moment, a wait without end, for a wait longer than
// the clock can count (--wait 1e300).
LockClock::time_point WaitDeadline(LockClock::time_point now, double seconds);

class WriteLock {
 public:
  WriteLock() = default;
  ~WriteLock();
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  // Waits at most waitSeconds for the lock (WaitDeadline). False, with the
  // error reported, when another process held it all that time.
  bool Acquire(const std::string& name, double waitSeconds);

  // A save has just replaced the file: when the old one had other hard
  // links, says on stderr that they keep the old contents.
  void NoteSplitLinks() const;

 private:
  int fd_ = -1;
#if defined(_WIN32)
  void* mutex_ = nullptr;  // the named mutex held (write_lock_win32.cpp)
#endif
  std::string name_;
  nlink_t links_ = 0;  // of the file locked, when it was locked
};

// --wait SECONDS for a verb that writes a file.
void AddWaitOption(CLI::App& command, double& seconds);

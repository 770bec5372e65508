// SPDX-License-Identifier: GPL-3.0-or-later
// The lock a program holds on a file it replaces, from before it reads or
// checks the file until the new one is in place, so that two programs
// writing one file take turns and neither loses the other's change. The
// window and cruiseconf-cli take the same lock:
//
//   WriteLock lock;
//   if (!lock.Acquire(name, seconds)) return false;  // another program holds it: write nothing
//   // ... read or check the file, save it (hexfile/atomicfile.h) ...
//   return true;  // released when `lock` goes
//
// The lock is flock(2) on the file the name leads to. A save replaces that
// file by renaming a new one over it, so a program that waited may hold the
// lock of a file no longer at the name: Acquire then starts again with the
// file that is there now. A name that cannot be opened (missing, no access,
// not a regular file) is not locked, nor is a file on a file system without
// locks: Acquire says yes, and the read or the save reports what is wrong.
// On Windows the lock is a named mutex for the file's final path
// (writelock_win32.cpp). Acquire is called once for a lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

using LockClock = std::chrono::steady_clock;

// When a wait of `seconds` from `now` ends: `now` for 0 or less (or NaN),
// and the clock's last moment, a wait without end, for a wait longer than
// the clock can count (1e300).
LockClock::time_point WaitDeadline(LockClock::time_point now, double seconds);

// One wait towards `deadline` for a system call that counts milliseconds in
// 32 bits (the Windows lock's): what is left, rounded up, at most
// kLongestWaitSlice (49 days), so that a longer wait takes several;
// kEndlessWaitSlice (INFINITE) for the clock's last moment; 0 once it is past.
inline constexpr std::uint32_t kEndlessWaitSlice = 0xFFFFFFFFu;
inline constexpr std::uint32_t kLongestWaitSlice = kEndlessWaitSlice - 1;
std::uint32_t WaitSliceMs(LockClock::time_point now, LockClock::time_point deadline);

class WriteLock {
 public:
  WriteLock() = default;
  ~WriteLock();
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  // Waits at most waitSeconds (WaitDeadline) for the lock on the file at
  // `name`. False when another program held it all that time.
  bool Acquire(const std::string& name, double waitSeconds);

  // The file's other hard links when it was locked: a save replaces the
  // file, and they keep the old contents.
  std::uint64_t OtherLinks() const { return links_ > 1 ? links_ - 1 : 0; }

 private:
  int fd_ = -1;                             // POSIX: the locked file
  [[maybe_unused]] void* mutex_ = nullptr;  // Windows: the named mutex held
  std::uint64_t links_ = 0;                 // of the file locked, when it was locked
};

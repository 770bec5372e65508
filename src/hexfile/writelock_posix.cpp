// SPDX-License-Identifier: GPL-3.0-or-later
// The write lock on POSIX: flock(2) on the file the name leads to.
#include "hexfile/writelock.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file at `name` for locking: for reading and writing where the
// process may (NFS emulates flock with byte-range locks, and an exclusive
// one there needs a descriptor open for writing), else read-only, else
// write-only for a file that may be written but not read. -1 when it cannot
// be opened. Nothing is written through it.
int OpenForLock(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  return fd;
}

}  // namespace

WriteLock::~WriteLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool WriteLock::Acquire(const std::string& name, double waitSeconds) {
  using Clock = LockClock;
  const auto deadline = WaitDeadline(Clock::now(), waitSeconds);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    const int fd = OpenForLock(name);
    if (fd < 0) return true;
    struct stat held;
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      return true;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) {
        // ENOLCK, EINVAL: a file system without locks. The save goes on
        // unguarded rather than not at all.
        ::close(fd);
        return true;
      }
      if (Clock::now() >= deadline) {
        ::close(fd);
        return false;
      }
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    // Still the file at the name? Otherwise the program before replaced it
    // (or removed it) while this one waited.
    struct stat now;
    if (::fstat(fd, &held) == 0 && ::stat(name.c_str(), &now) == 0 && now.st_dev == held.st_dev &&
        now.st_ino == held.st_ino) {
      fd_ = fd;
      links_ = held.st_nlink;
      return true;
    }
    ::close(fd);
  }
}

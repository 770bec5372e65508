// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/readonlyfile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(_WIN32)
#include <io.h>
#endif

#include "platform/openfile.h"

ReadOnlyFile::ReadOnlyFile(const std::string& name) {
  // The open of a FIFO returns at once instead of waiting for a writer
  // (platform/openfile.h); the FIFO is then refused below.
  const int fd = OpenForReading(name);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    error_ = errno;
    ::close(fd);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
}

ReadOnlyFile ReadOnlyFile::StandardInput() {
#if defined(_WIN32)
  // A descriptor with no handle behind it is a closed one.
  const bool open = ::_get_osfhandle(STDIN_FILENO) != -1;
  const int error = open ? 0 : EBADF;
#else
  const bool open = ::fcntl(STDIN_FILENO, F_GETFL) != -1;
  const int error = open ? 0 : errno;
#endif
  return ReadOnlyFile(open ? STDIN_FILENO : -1, error, kUnknownSize, false);
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0 && owned_) ::close(fd_);
}

bool ReadOnlyFile::Read(char* into, std::size_t size, std::size_t& delivered) {
  // One read(2) delivers at most about 2 GiB on Linux, so larger files take
  // several.
  constexpr std::size_t kMaxPerCall = std::size_t{1} << 30;
  delivered = 0;
  while (delivered < size) {
    const std::size_t want = size - delivered < kMaxPerCall ? size - delivered : kMaxPerCall;
    const ssize_t got = ::read(fd_, into + delivered, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    if (got == 0) break;
    delivered += static_cast<std::size_t>(got);
  }
  return true;
}

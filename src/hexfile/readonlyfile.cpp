// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/readonlyfile.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "hexfile/inouterror.h"
#include "hexfile/readfailure.h"
#include "platform/openfile.h"

ReadOnlyFile::ReadOnlyFile(const std::string& name) : name_(name) {
  // The open of a FIFO returns at once instead of waiting for a writer
  // (platform/openfile.h); the FIFO is then refused below.
  const int fd = OpenForReading(name);
  if (fd < 0) Fail(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    Fail(error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(0);
  }
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
  opened_ = IdentifyOpenFile(fd, 0);
}

ReadOnlyFile ReadOnlyFile::StandardInput() {
  if (const int error = StandardInputError()) throw EInOutError(kStandardInputName, OpenFailureReason(error), error);
  return ReadOnlyFile(STDIN_FILENO, kStandardInputName, kUnknownSize, false);
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0 && owned_) ::close(fd_);
}

std::size_t ReadOnlyFile::Read(char* into, std::size_t size) {
  // One read(2) delivers at most about 2 GiB on Linux, so larger files take
  // several.
  constexpr std::size_t kMaxPerCall = std::size_t{1} << 30;
  std::size_t delivered = 0;
  while (delivered < size) {
    const std::size_t want = size - delivered < kMaxPerCall ? size - delivered : kMaxPerCall;
    const ssize_t got = ::read(fd_, into + delivered, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (got == 0) break;
    if (opened_.Exists) digest_.Add(into + delivered, static_cast<std::size_t>(got));
    delivered += static_cast<std::size_t>(got);
  }
  delivered_ += delivered;
  return delivered;
}

FileIdentity ReadOnlyFile::Identity() const {
  FileIdentity seen = opened_;
  if (!seen.Exists) return seen;
  seen.Extent = delivered_;
  seen.Digest = digest_.Value();
  return seen;
}

void ReadOnlyFile::Fail(int error) const { throw EInOutError(name_, OpenFailureReason(error), error); }

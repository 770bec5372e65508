// SPDX-License-Identifier: GPL-3.0-or-later
// A file's identity on POSIX: st_dev, st_ino and st_mtim from fstat, the
// contents read with pread.
#include "hexfile/fileidentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "hexfile/contentdigest.h"

FileIdentity IdentifyOpenFile(int fd) {
  FileIdentity id;
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return id;
  id.Device = static_cast<std::uint64_t>(st.st_dev);
  id.Inode = static_cast<std::uint64_t>(st.st_ino);
  id.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  // Up to the size fstat gives, as the reader reads: a file whose reads
  // deliver more than its size (/proc/self/pagemap: size 0, gigabytes
  // readable) is taken as far as the reader takes it.
  const auto size = static_cast<std::uint64_t>(st.st_size);
  std::uint64_t digest = kContentDigestStart;
  std::uint64_t offset = 0;
  unsigned char chunk[65536];
  while (offset < size) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, size - offset));
    const ssize_t n = ::pread(fd, chunk, want, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileIdentity{};
    }
    if (n == 0) break;
    digest = ContentDigest(digest, chunk, static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  id.Size = offset;
  id.Digest = digest;
  id.Exists = true;
  return id;
}

FileIdentity IdentifyFile(const std::string& path) {
  // O_NONBLOCK: a FIFO at the name must not block the open; it is then
  // refused as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  const FileIdentity id = IdentifyOpenFile(fd);
  ::close(fd);
  return id;
}

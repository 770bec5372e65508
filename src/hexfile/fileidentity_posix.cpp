// SPDX-License-Identifier: GPL-3.0-or-later
// A file's identity on POSIX: st_dev, st_ino, st_mtim and st_ctim from
// fstat, the contents as far as the extent read with pread.
#include "hexfile/fileidentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "hexfile/contentdigest.h"

namespace {

std::int64_t Nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

}  // namespace

FileIdentity IdentifyOpenFile(int fd, std::uint64_t extent) {
  FileIdentity id;
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return id;
  id.Device = static_cast<std::uint64_t>(st.st_dev);
  id.Inode = static_cast<std::uint64_t>(st.st_ino);
  id.ModifiedNs = Nanoseconds(st.st_mtim);
  id.ChangedNs = Nanoseconds(st.st_ctim);
  // Up to the size fstat gives, as the reader reads: a file whose reads
  // deliver more than its size (/proc/self/pagemap: size 0, gigabytes
  // readable) is taken as far as the reader takes it.
  id.Size = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t wanted = std::min(extent, id.Size);
  ContentDigest digest;
  std::uint64_t offset = 0;
  unsigned char chunk[65536];
  while (offset < wanted) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, wanted - offset));
    const ssize_t n = ::pread(fd, chunk, want, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileIdentity{};
    }
    if (n == 0) break;
    digest.Add(chunk, static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  id.Extent = offset;
  id.Digest = digest.Value();
  id.Exists = true;
  return id;
}

FileIdentity IdentifyFile(const std::string& path, std::uint64_t extent) {
  // O_NONBLOCK: a FIFO at the name must not block the open; it is then
  // refused as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  const FileIdentity id = IdentifyOpenFile(fd, extent);
  ::close(fd);
  return id;
}

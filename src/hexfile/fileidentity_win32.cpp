// SPDX-License-Identifier: GPL-3.0-or-later
// A file's identity on Windows: the volume's serial number and the file
// index from GetFileInformationByHandle stand for st_dev and st_ino (the C
// runtime's fstat gives 0 for both), the last write time for st_mtim and the
// change time of FILE_BASIC_INFO for st_ctim. The contents are read through
// the handle at explicit offsets, and the file position is put back, so a
// caller's descriptor reads on where it was.
#include <algorithm>
#include <cstdint>

#include <io.h>
#include <windows.h>

#include "hexfile/contentdigest.h"
#include "hexfile/fileidentity.h"
#include "platform/openfile.h"

namespace {

// 100 ns ticks from 1601 to 1970.
constexpr std::int64_t kEpochTicks = 116444736000000000LL;

}  // namespace

FileIdentity IdentifyOpenFile(int fd, std::uint64_t extent) {
  FileIdentity id;
  if (fd < 0) return id;
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  BY_HANDLE_FILE_INFORMATION info;
  if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return id;
  id.Device = info.dwVolumeSerialNumber;
  id.Inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  const std::int64_t ticks = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                                       info.ftLastWriteTime.dwLowDateTime);
  id.ModifiedNs = (ticks - kEpochTicks) * 100;
  FILE_BASIC_INFO basic;
  id.ChangedNs = ::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)
                     ? (basic.ChangeTime.QuadPart - kEpochTicks) * 100
                     : id.ModifiedNs;
  id.Size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  const std::uint64_t wanted = std::min(extent, id.Size);

  LARGE_INTEGER position{};
  LARGE_INTEGER zero{};
  if (!::SetFilePointerEx(handle, zero, &position, FILE_CURRENT)) return FileIdentity{};
  ContentDigest digest;
  std::uint64_t offset = 0;
  unsigned char chunk[65536];
  bool failed = false;
  while (offset < wanted) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const auto want = static_cast<DWORD>(std::min<std::uint64_t>(sizeof chunk, wanted - offset));
    DWORD n = 0;
    if (!::ReadFile(handle, chunk, want, &n, &at)) {
      failed = ::GetLastError() != ERROR_HANDLE_EOF;
      break;
    }
    if (n == 0) break;
    digest.Add(chunk, n);
    offset += n;
  }
  ::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
  if (failed) return FileIdentity{};
  id.Extent = offset;
  id.Digest = digest.Value();
  id.Exists = true;
  return id;
}

FileIdentity IdentifyFile(const std::string& path, std::uint64_t extent) {
  const int fd = OpenForReading(path);
  if (fd < 0) return {};
  const FileIdentity id = IdentifyOpenFile(fd, extent);
  ::_close(fd);
  return id;
}

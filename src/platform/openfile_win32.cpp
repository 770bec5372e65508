// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/openfile.h"

#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/widepath.h"

int OpenForReading(const std::string& path) {
  const HANDLE handle =
      ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = ErrnoOfWin32(::GetLastError());
    return -1;
  }
  // A folder opens too (backup semantics), and is refused as one.
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ::CloseHandle(handle);
    errno = EISDIR;
    return -1;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    ::CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

bool NameExists(const std::string& path) {
  if (::GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  errno = ErrnoOfWin32(::GetLastError());
  return false;
}

// A descriptor with no handle behind it is a closed one.
int StandardInputError() { return ::_get_osfhandle(0) != -1 ? 0 : EBADF; }

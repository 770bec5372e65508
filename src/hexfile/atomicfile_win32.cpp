// SPDX-License-Identifier: GPL-3.0-or-later
// AtomicFile on Windows: the temporary file is made beside the target by its
// full wide-character name, flushed, and put in the target's place with
// ReplaceFileW, which keeps the old file's attributes and ACL, or with
// MoveFileExW (replace, write-through) for a new file. A symbolic link is
// written through: the name is resolved to the file it leads to first. A
// read-only file is refused, as opening it for writing would be.
#include "hexfile/atomicfile.h"

#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "hexfile/savesignals.h"
#include "platform/systemerror.h"
#include "platform/widepath.h"

namespace {

constexpr std::size_t kMaxTempBase = 200;  // keeps the temporary name under MAX_PATH's component limit

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string FolderOf(const std::string& path) {
  const auto slash = LastSeparator(path);
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
  const auto slash = LastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path the name finally leads to, symbolic links followed, where a
// file stands there; the name itself otherwise. 0 or the errno.
int FinalTarget(const std::string& name, std::string& path, bool& exists, DWORD& attributes) {
  path = name;
  exists = false;
  const HANDLE handle = ::CreateFileW(WidePath(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : ErrnoOfWin32(error);
  }
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = ::GetFileInformationByHandle(handle, &info);
  wchar_t final[32768];
  const DWORD length = ::GetFinalPathNameByHandleW(handle, final, 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  ::CloseHandle(handle);
  if (!known) return ErrnoOfWin32(::GetLastError());
  exists = true;
  attributes = info.dwFileAttributes;
  if (length > 0 && length < 32768) path = Narrow(std::wstring(final, length));
  return 0;
}

// A name as the user reads it: without the \\?\ form the final path has.
std::string Shown(const std::string& path) {
  if (path.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + path.substr(8);
  if (path.rfind("\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

// Whether another program holds the file open without letting it go: then
// it cannot be replaced, which is said before anything is made.
bool HeldByAnother(const std::string& path) {
  const HANDLE handle =
      ::CreateFileW(WidePath(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    ::CloseHandle(handle);
    return false;
  }
  const DWORD error = ::GetLastError();
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

std::uint_fast32_t TemporarySeed() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return static_cast<std::uint_fast32_t>(now.QuadPart) ^ ::GetCurrentProcessId();
}

}  // namespace

AtomicFile::AtomicFile(const std::string& name) : name_(name) {
  if (name.empty()) Fail(ENOENT);
  if (IsSeparator(name.back())) Fail(EISDIR);  // "folder/"
  std::string target;
  bool replacing = false;
  DWORD attributes = 0;
  if (const int error = FinalTarget(name, target, replacing, attributes)) Fail(error);
  if (replacing && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) Fail(EISDIR);
  if (replacing && (attributes & FILE_ATTRIBUTE_DEVICE) != 0) Fail("not a regular file", EINVAL);
  if (replacing && (attributes & FILE_ATTRIBUTE_READONLY) != 0) Fail(EACCES);
  if (replacing && HeldByAnother(target)) Fail(EBUSY);
  base_ = target;  // the full path: there is no folder descriptor here
  try {
    CreateTemporary(0);
  } catch (...) {
    Discard();
    throw;
  }
  folderFd_ = replacing ? 1 : 0;  // whether Commit() replaces a file
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::CreateTemporary(mode_t) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::minstd_rand random(TemporarySeed());
  const std::string prefix = FolderOf(base_) + "." + BaseOf(base_).substr(0, kMaxTempBase) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = prefix;
    for (int i = 0; i < 6; ++i) temp += kLetters[random() % (sizeof kLetters - 1)];
    SaveSignalsBlocked blocked;
    const int slot = SaveTemporaries::Claim();
    const HANDLE handle = ::CreateFileW(WidePath(temp).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      SaveTemporaries::Forget(slot);
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      Fail(ErrnoOfWin32(error));
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
      ::CloseHandle(handle);
      ::DeleteFileW(WidePath(temp).c_str());
      SaveTemporaries::Forget(slot);
      Fail(EMFILE);
    }
    SaveTemporaries::Name(slot, 0, temp.c_str());
    slot_ = slot;
    fd_ = fd;
    temp_ = std::move(temp);
    return;
  }
  Fail(EEXIST);
}

void AtomicFile::KeepWhatTheFileCarries(const struct stat&) {}  // ReplaceFileW keeps them

void AtomicFile::Write(const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    const int n = ::_write(fd_, p, chunk);
    if (n < 0) Fail(errno);
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

void AtomicFile::Commit(FolderSync folder) {
  if (!::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(fd_)))) Fail(ErrnoOfWin32(::GetLastError()));
  const int fd = fd_;
  fd_ = -1;
  if (::_close(fd) != 0) Fail(errno);
  {
    SaveSignalsBlocked blocked;
    const std::wstring target = WidePath(base_);
    const std::wstring temp = WidePath(temp_);
    bool moved = folderFd_ == 1 && ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                                  REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    // A file that another program opened meanwhile is said to be so, not
    // in the words of the move that would follow.
    const DWORD replaceError = moved || folderFd_ != 1 ? ERROR_SUCCESS : ::GetLastError();
    if (replaceError == ERROR_SHARING_VIOLATION || replaceError == ERROR_LOCK_VIOLATION)
      Fail(ErrnoOfWin32(replaceError));
    // Write-through makes the move durable before it returns, as the
    // folder's sync does on POSIX.
    const DWORD through = folder == FolderSync::Synced ? MOVEFILE_WRITE_THROUGH : 0;
    if (!moved) moved = ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | through);
    if (!moved) Fail(ErrnoOfWin32(::GetLastError()));
    ForgetTemporary();
  }
  folderFd_ = -1;
}

std::string AtomicFile::Discard() {
  if (fd_ >= 0) ::_close(fd_);
  fd_ = -1;
  std::string left;
  {
    SaveSignalsBlocked blocked;
    const DWORD error = temp_.empty() || ::DeleteFileW(WidePath(temp_).c_str()) ? ERROR_SUCCESS : ::GetLastError();
    if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) {
      left = "; the temporary file " + Shown(temp_) + " could not be removed (" + SystemErrorText(ErrnoOfWin32(error)) +
             ")";
    }
    ForgetTemporary();
  }
  folderFd_ = -1;
  return left;
}

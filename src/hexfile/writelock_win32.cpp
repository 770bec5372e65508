// SPDX-License-Identifier: GPL-3.0-or-later
// The write lock on Windows. A lock on the file itself would not let the
// save replace it (a file open without FILE_SHARE_DELETE cannot be renamed
// over, and on older systems one open at all cannot), so the lock is a
// named mutex whose name is derived from the file's final path (links
// resolved, case folded): every run of the same login session on the same
// file meets the same mutex, whatever file stands at the name after a save.
// The system releases it when its holder ends, also by a crash.
#include <cstdint>

#include <windows.h>

#include "hexfile/writelock.h"
#include "platform/widepath.h"

namespace {

// The final path of the regular file at `name`, upper-cased, or "" when
// there is none; with its number of hard links.
std::wstring LockKey(const std::string& name, DWORD& links) {
  const HANDLE handle = ::CreateFileW(WidePath(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info;
  std::wstring path(32768, L'\0');
  const DWORD length = ::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info)
                           ? ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)
                           : 0;
  ::CloseHandle(handle);
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  ::CharUpperBuffW(path.data(), length);
  links = info.nNumberOfLinks;
  return path;
}

// A mutex name holds no backslash: the path is hashed into it (FNV-1a).
std::wstring MutexName(const std::wstring& key) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const wchar_t c : key) hash = (hash ^ static_cast<std::uint16_t>(c)) * 0x100000001B3ull;
  wchar_t name[64];
  ::swprintf(name, 64, L"Local\\cruiseconf-write-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

WriteLock::~WriteLock() {
  if (mutex_ != nullptr) {
    ::ReleaseMutex(mutex_);
    ::CloseHandle(mutex_);
  }
}

bool WriteLock::Acquire(const std::string& name, double waitSeconds) {
  DWORD links = 0;
  const std::wstring key = LockKey(name, links);
  if (key.empty()) return true;
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, MutexName(key).c_str());
  if (mutex == nullptr) return true;  // the save goes on unguarded rather than not at all
  // The deadline of the POSIX lock, waited for in slices a DWORD can count.
  const auto deadline = WaitDeadline(LockClock::now(), waitSeconds);
  for (;;) {
    const DWORD result = ::WaitForSingleObject(mutex, WaitSliceMs(LockClock::now(), deadline));
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) break;
    if (result != WAIT_TIMEOUT || LockClock::now() >= deadline) {
      ::CloseHandle(mutex);
      return false;
    }
  }
  mutex_ = mutex;
  links_ = links;
  return true;
}

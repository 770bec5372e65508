// SPDX-License-Identifier: GPL-3.0-or-later
// The immutable attribute (chattr +i), which stops even root from changing
// a file or a folder's entries, and the undoing of it so that a test's
// folder can be removed.
//
//   if (auto why = SetImmutable(folder, true); !why.empty()) return "skip: " + why;
//   ...
//   Unlock(testFolder);   // before the folder is removed
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

// Sets or clears the attribute. Returns "" or why not (file system without
// attributes, or no CAP_LINUX_IMMUTABLE).
inline std::string SetImmutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "open " + path + ": " + std::strerror(errno);
  int flags = 0;
  std::string why;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    why = std::string("file attributes unsupported: ") + std::strerror(errno);
  } else {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
      why = std::string("cannot set the immutable flag: ") + std::strerror(errno);
  }
  ::close(fd);
  return why;
}

// Clears the attribute on everything under root and gives every folder
// mode 0755, so that a user other than root can remove what a case locked.
inline void Unlock(const std::filesystem::path& root) {
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_symlink()) continue;
    SetImmutable(it->path().string(), false);
    if (it->is_directory()) ::chmod(it->path().c_str(), 0755);
  }
}

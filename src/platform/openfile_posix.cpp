// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/openfile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Thin wrappers over open and lstat that leave errno as the system call set it.
int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

bool NameExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

int StandardInputError() { return ::fcntl(STDIN_FILENO, F_GETFL) != -1 ? 0 : errno; }

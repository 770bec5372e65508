// SPDX-License-Identifier: GPL-3.0-or-later
// A file opened for reading as a descriptor, the same way on every system:
// without waiting (a FIFO opens at once and is then refused by the caller
// as not a regular file), not inherited by child processes, and on Windows
// by its wide-character name, in binary mode (no CR LF folding, Ctrl+Z is a
// byte like any other) and shared, so that a save may replace it meanwhile.
// A folder opens on POSIX; on Windows it fails with EISDIR, since the C
// runtime's fstat would call it a regular file.
#pragma once

#include <string>

// The descriptor, or -1 with errno set.
int OpenForReading(const std::string& path);

// Whether anything stands at the name, a folder or a dangling link
// included (the name itself is looked at, not what a link leads to). False
// with errno set otherwise.
bool NameExists(const std::string& path);

// 0 when descriptor 0 is open, else the errno that says it is not (EBADF).
int StandardInputError();

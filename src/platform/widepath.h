// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the core keeps every path as UTF-8 in a std::string and
// hands it to the system's wide-character calls, converted here at the
// boundary; the system's errors become the errno values the messages use.
#pragma once

#include <string>

// UTF-8 to UTF-16 and back; bytes that are no UTF-8 become U+FFFD.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);

// A core path as the system's file calls take it, however long: made
// absolute and normalised as the system would read it (GetFullPathNameW: a
// relative name against the current folder, '/' as '\', "." and ".."
// resolved), then given the \\?\ prefix (\\?\UNC\ for \\server\share) that
// lifts the 260-character limit and with it the system's own normalising.
// A name in the \\?\ or \\.\ form already passes as it is, and so does one
// that cannot be made absolute (the empty name), for the call to refuse.
// For names of files only: a mutex's or variable's name is Widen's.
std::wstring WidePath(const std::string& path);

// The errno closest to a GetLastError() code (EIO for the rest); a sharing
// or lock violation, a file another program holds open, is EBUSY.
int ErrnoOfWin32(unsigned long error);
// The Windows error that stands for an errno, whose text the user reads
// (platform/systemerror.h); 0 where none does.
unsigned long Win32OfErrno(int error);

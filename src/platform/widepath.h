// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the core keeps every path as UTF-8 in a std::string and
// hands it to the system's wide-character calls, converted here at the
// boundary; the system's errors become the errno values the messages use.
#pragma once

#include <string>

// UTF-8 to UTF-16 and back; bytes that are no UTF-8 become U+FFFD.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);

// The errno closest to a GetLastError() code (EIO for the rest).
int ErrnoOfWin32(unsigned long error);

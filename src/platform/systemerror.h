// SPDX-License-Identifier: GPL-3.0-or-later
// The system's own words for an error, as file errors give them: the text
// of an errno on POSIX (strerror's); on Windows the text the system has for
// the Windows error behind it (FormatMessageW), in the user's language, a
// sharing violation (EBUSY there) saying the file is in use by another
// program. Errnos that no Windows error stands for (EISDIR, ELOOP) keep the
// C runtime's text. Without a final full stop or line end, as strerror's.
#pragma once

#include <string>

std::string SystemErrorText(int error);

// SPDX-License-Identifier: GPL-3.0-or-later
// Why a read gave Status 1 or 2, in the words the CLI prints and the
// window's read-error tooltip shows.
#pragma once

#include <string>

#include "hexfile/ihexreader.h"

// Why a file could not be opened or read: the system's reason for `error`,
// or "not a regular file" for 0 (the Code of ReadOnlyFile's errors).
std::string OpenFailureReason(int error);
// The system's reason, "not a regular file", or the format error (its line
// is img.ErrorLine).
std::string ReadFailureReason(const Tihr& img);
// The same, with "line N: " before a format error.
std::string ReadFailureText(const Tihr& img);

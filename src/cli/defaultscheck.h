// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a defaults file held against the ranges that `set` holds the
// settings to. The window takes any line as it comes: a closing range of 999
// goes into the block as 999 and a speed of 9999 wraps; the CLI refuses
// such a file unless told to write it as the window would.
#pragma once

#include <string>
#include <vector>

// "key: line (range)" for each of the first eight lines whose value, read as
// the window reads it, lies outside its control's range or is no number (a
// table index; the phase flag "0" or "1"). Empty when all are inside.
std::vector<std::string> RefusedDefaultLines(const std::vector<std::string>& lines, char separator);

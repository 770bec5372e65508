// SPDX-License-Identifier: GPL-3.0-or-later
// The list behind "Последние файлы": the files read last, newest first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t kRecentFilesMax = 8;

// `list` with `name` moved or added to the front, each name once, cut to
// kRecentFilesMax entries. An empty name leaves the list as it is.
std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& name);

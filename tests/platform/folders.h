// SPDX-License-Identifier: GPL-3.0-or-later
// Folders for the tests, of any length: on Windows the C runtime under
// std::filesystem stops at 260 characters (\\?\ form or not), so these go
// to the system's own calls there.
#pragma once

#include <string>
#include <vector>

bool MakeFolder(const std::string& path);
std::vector<std::string> NamesIn(const std::string& folder);  // without "." and ".."
void RemoveTree(const std::string& path);

// SPDX-License-Identifier: GPL-3.0-or-later
// The two rules the file commands apply to the names they are given.
//
//   const bool readable = IsReadableName(name);  // Read from file, Re-read file
//   name = WithHexExtension(name);               // Write to file, Rewrite file
//
// Names are the file system's bytes (UTF-8 on Linux).
#pragma once

#include <cstddef>
#include <string>

// A full name of 7 characters or fewer is shown but never read. Characters
// are counted as UTF-8 code points, so "/яя.hex" is 7 long.
inline constexpr std::size_t kShortestReadName = 8;
bool IsReadableName(const std::string& name);

// The name unchanged when its extension, upper-cased in ASCII, is one the
// open dialog's filter and the file type take: ".HEX", ".IHX" or ".IHEX";
// otherwise the name with ".hex" appended. The extension runs from the last
// dot to the end, and is empty when a '/' follows that dot: "a.Hex" and
// "a.ihx" stay, "a", "a.bin" and "a." become "a.hex", "a.bin.hex" and
// "a..hex", and "v1.2/a" becomes "v1.2/a.hex".
std::string WithHexExtension(const std::string& name);

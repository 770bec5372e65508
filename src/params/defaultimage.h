// SPDX-License-Identifier: GPL-3.0-or-later
// The image that the Defaults and Empty commands start from, and the lines
// of defaults.txt that Defaults puts into its parameter block.
//
//   FreshImage(buffer, total, image);
//   ApplyDefaultLines(lines, controls, ',');   // params/defaultsfile.h
//   EncodeBlock(controls, separator, buffer);  // params/paramblock.h
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hexfile/image.h"

inline constexpr std::int32_t kFreshImageSize = 512;

// Bytes 0..511 of `buffer` become 0xFF, `total` 512 and the record's range
// 0..511, so that a save writes exactly these bytes. Bytes from 512 on and
// the record's other fields are left alone.
void FreshImage(std::uint8_t* buffer, std::int32_t& total, Tihr& image);

// The lines of the defaults file at `path` for a caller that must create
// nothing: the file's first eight lines when anything exists at that name
// (EFOpenError when it cannot be read, a directory included), otherwise the
// built-in lines.
std::vector<std::string> DefaultLinesAt(const std::string& path, char separator);

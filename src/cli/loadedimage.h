// SPDX-License-Identifier: GPL-3.0-or-later
// The image as the window holds it after reading a file: the document that
// the read commands leave behind.
#pragma once

#include <cstdint>
#include <string>

#include "document/imagedocument.h"

class WriteLock;

// Reads `file` into `doc` as Read from file does; with dashIsStdin, "-"
// is standard input. A failed read, a file that holds no data among them,
// leaves the document alone, prints "FILE: reason" and returns false.
bool ReadImage(const std::string& file, ImageDocument& doc, bool dashIsStdin = false);

// Why `index`, as typed (`text`) after `what`, is no index of the image, or
// an empty string when it is one: indexes lie below Total.
std::string BeyondImage(const std::string& what, const std::string& text, std::int64_t index, std::int32_t total);

// Saves the image to `out` as Write to file does, then says what the held
// lock saw of other hard links and prints the block (as {"block": ...} with
// json). An image without data is not written: "OUT: not written:
// <emptyReason>". Returns the verb's exit code.
int SaveAndShowBlock(ImageDocument& doc, const std::string& out, const WriteLock& lock, bool json,
                     const std::string& emptyReason);

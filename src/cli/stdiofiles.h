// SPDX-License-Identifier: GPL-3.0-or-later
// "-" as a file name: standard input where a verb reads, standard output
// where it writes. Other names are files, read and written as the window
// does (the output replaced atomically).
#pragma once

#include <string>

#include "hexfile/ihexreader.h"

inline bool IsStdio(const std::string& name) { return name == "-"; }

// The name as messages show it: "stdin" or "stdout" for "-".
std::string InputName(const std::string& name);
std::string OutputName(const std::string& name);

// Tihr::LoadFromFile, or LoadIhexStdin.
void LoadIhex(Tihr& img, const std::string& name);

// LoadBinFile, or LoadBinStdin: EInOutError when it cannot be read.
void LoadBin(Tihr& img, const std::string& name);

// Tihr::SaveToFile and SaveBinFile, or the same text or bytes on standard
// output; false, writing nothing, where the image holds no data.
bool SaveIhex(const Tihr& img, const std::string& name);
bool SaveBin(const Tihr& img, const std::string& name);

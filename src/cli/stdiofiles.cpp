// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stdiofiles.h"

#include <iostream>

#include "cli/report.h"
#include "hexfile/binfile.h"
#include "hexfile/ihexwriter.h"

// Sends each load and save to standard input or output when the name is "-", and to the file
// functions otherwise. The savers return false for an image that is not ready to save, on either
// path.
std::string InputName(const std::string& name) { return IsStdio(name) ? kStdinName : name; }
std::string OutputName(const std::string& name) { return IsStdio(name) ? kStdoutName : name; }

void LoadIhex(Tihr& img, const std::string& name) {
  if (IsStdio(name)) {
    LoadIhexStdin(img);
  } else {
    img.LoadFromFile(name);
  }
}

void LoadBin(Tihr& img, const std::string& name) {
  if (IsStdio(name)) {
    LoadBinStdin(img);
  } else {
    LoadBinFile(img, name);
  }
}

bool SaveIhex(const Tihr& img, const std::string& name) {
  if (!IsStdio(name)) return img.SaveToFile(name);
  // Asked before any output, since bytes sent to standard output cannot be taken back.
  if (!ReadyToSave(img)) return false;
  WriteIhexText(img, [](const char* p, std::size_t n) { std::cout.write(p, static_cast<std::streamsize>(n)); });
  return true;
}

bool SaveBin(const Tihr& img, const std::string& name) {
  if (!IsStdio(name)) return SaveBinFile(img, name);
  if (!ReadyToSave(img)) return false;
  // The writer hands over its bytes through this callback, so it needs to know nothing of streams.
  WriteBinBytes(img, [](const char* p, std::size_t n) { std::cout.write(p, static_cast<std::streamsize>(n)); });
  return true;
}

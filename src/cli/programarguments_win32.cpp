// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <shellapi.h>

#include "cli/programarguments.h"
#include "platform/widepath.h"

// Rebuilds argv from the wide command line; main's argv stays when that fails or the counts
// differ.
ProgramArguments::ProgramArguments(int argc, char** argv) : argv_(argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return;
  if (count == argc) {
    for (int i = 0; i < count; ++i) texts_.push_back(Narrow(wide[i]));
    // Pointers wait until texts_ is full, since growing it can move the strings.
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
    argv_ = pointers_.data();
  }
  ::LocalFree(wide);
}

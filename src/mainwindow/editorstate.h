// SPDX-License-Identifier: GPL-3.0-or-later
// The editor state that every command of the main window shares. It lives
// for the whole run, owned by the main window, and is never saved. The image
// (HexImage, Buffer, Total) and the grid's selection are values of their own
// folders, so that the core and the CLI use them without the window.
#pragma once

#include <string>

#include "hexfile/editbuffer.h"
#include "hexview/selection.h"

struct EditorState : EditBuffer, GridSelection {
  std::string SourceName;           // full path of the file last chosen to read
  bool Updating = false;            // controls are being filled: changes write nothing
};

// Sets a guard flag for a scope and clears it on every way out.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};

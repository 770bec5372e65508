// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own state that its commands share: the grid's selection and
// whether the controls are being filled. It lives for the whole run, owned by
// the main window, and is never saved. The image is the document's
// (document/imagedocument.h).
#pragma once

#include "hexview/selection.h"

struct EditorState : GridSelection {
  bool Updating = false;  // controls are being filled: changes write nothing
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

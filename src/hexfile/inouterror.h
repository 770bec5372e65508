// SPDX-License-Identifier: GPL-3.0-or-later
// A file that cannot be created, written, flushed, synced or renamed into
// place. what() names the file and carries the system's reason.
#pragma once

#include <string>

#include "hexfile/cruiseerror.h"

class EInOutError : public ECruiseError {
 public:
  EInOutError(const std::string& message, int code) : ECruiseError(message), Code(code) {}
  int Code;  // errno of the failing call
};

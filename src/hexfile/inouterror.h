// SPDX-License-Identifier: GPL-3.0-or-later
// A file that cannot be read, or cannot be created, written, flushed, synced
// or renamed into place. what() is "NAME: reason", with the name as the
// caller gave it; Reason() is the reason alone, for "FILE: reason" lines
// that name the file their own way ("stdin").
#pragma once

#include <string>
#include <utility>

#include "hexfile/cruiseerror.h"

class EInOutError : public ECruiseError {
 public:
  EInOutError(const std::string& name, std::string reason, int code)
      : ECruiseError(name + ": " + reason), Code(code), reason_(std::move(reason)) {}
  const std::string& Reason() const { return reason_; }
  int Code;  // errno of the failing call; 0 for a name that is not a regular file

 private:
  std::string reason_;
};

// A save whose new file is in place but whose folder could not be synced
// after the rename (hexfile/atomicfile.h): the file holds what was written,
// and the rename may not outlast a power cut. The reason says both, with the
// system's reason in parentheses.
class EFolderNotFlushed : public EInOutError {
 public:
  EFolderNotFlushed(const std::string& name, const std::string& systemReason, int code)
      : EInOutError(name, "the file was replaced but its folder could not be flushed to disk (" + systemReason + ")",
                    code) {}
};

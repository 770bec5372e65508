// SPDX-License-Identifier: GPL-3.0-or-later
// What both systems' saves do alike: a failure removes what the save made
// and raises, and a temporary file that is gone leaves its signal slot.
#include <system_error>

#include "hexfile/atomicfile.h"
#include "hexfile/inouterror.h"
#include "hexfile/savesignals.h"

void AtomicFile::Fail(int code) { Fail(std::generic_category().message(code), code); }

void AtomicFile::Fail(const std::string& reason, int code) {
  const std::string left = Discard();
  throw EInOutError(name_, reason + left, code);
}

void AtomicFile::ForgetTemporary() {
  SaveTemporaries::Forget(slot_);
  slot_ = -1;
  temp_.clear();
}

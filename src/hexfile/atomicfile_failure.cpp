// SPDX-License-Identifier: GPL-3.0-or-later
// What both systems' saves do alike: a failure removes what the save made
// and raises, and a temporary file that is gone leaves its signal slot.
#include "hexfile/atomicfile.h"
#include "hexfile/inouterror.h"
#include "hexfile/savesignals.h"
#include "platform/systemerror.h"

void AtomicFile::Fail(int code) { Fail(SystemErrorText(code), code); }

void AtomicFile::Fail(const std::string& reason, int code) {
  const std::string left = Discard();
  throw EInOutError(name_, reason + left, code);
}

void AtomicFile::ForgetTemporary() {
  SaveTemporaries::Forget(slot_);
  slot_ = -1;
  temp_.clear();
}

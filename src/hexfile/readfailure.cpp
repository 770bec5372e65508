// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/readfailure.h"

#include "platform/systemerror.h"

std::string OpenFailureReason(int error) { return error != 0 ? SystemErrorText(error) : "not a regular file"; }

std::string ReadFailureReason(const Tihr& img) {
  // Any other status is taken for a format error, so callers must rule out success first.
  if (img.Status == kStatusNotOpened) return OpenFailureReason(img.OpenError);
  return IhexErrorText(img.ErrorReason);
}

std::string ReadFailureText(const Tihr& img) {
  if (img.Status == kStatusNotOpened) return ReadFailureReason(img);
  return "line " + std::to_string(img.ErrorLine) + ": " + ReadFailureReason(img);
}

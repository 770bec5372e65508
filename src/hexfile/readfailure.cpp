// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/readfailure.h"

#include <system_error>

std::string ReadFailureReason(const Tihr& img) {
  if (img.Status == kStatusNotOpened) {
    return img.OpenError != 0 ? std::generic_category().message(img.OpenError) : "not a regular file";
  }
  return IhexErrorText(img.ErrorReason);
}

std::string ReadFailureText(const Tihr& img) {
  if (img.Status == kStatusNotOpened) return ReadFailureReason(img);
  return "line " + std::to_string(img.ErrorLine) + ": " + ReadFailureReason(img);
}

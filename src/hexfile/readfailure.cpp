// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/readfailure.h"

#include <system_error>

std::string ReadFailureText(const Tihr& img) {
  if (img.Status == kStatusNotOpened) {
    return img.OpenError != 0 ? std::generic_category().message(img.OpenError) : "not a regular file";
  }
  return "line " + std::to_string(img.ErrorLine) + ": " + IhexErrorText(img.ErrorReason);
}

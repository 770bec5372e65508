// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowrules/errortext.h"

std::string StandardErrorText(const std::string& message) {
  // Compared as unsigned bytes, so the last byte of a UTF-8 letter gets one too.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/spinfilter.h"

// Judges one typed character at a time; carriage return is refused first, because the
// control-character test after it would let it through.
bool SpinEditAccepts(QChar typed, QChar separator) {
  const char16_t c = typed.unicode();
  if (c == u'\r') return false;
  if (c < 0x20 || c == 0x7F) return true;
  return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || typed == separator;
}

std::function<bool(QChar)> SpinEditTypingFilter(QChar separator) {
  return [separator](QChar typed) { return SpinEditAccepts(typed, separator); };
}

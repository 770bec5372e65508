// SPDX-License-Identifier: GPL-3.0-or-later
// The user's "Region" setting on Windows, with the user's own changes to it.
#include <windows.h>

#include "params/localeseparator.h"

char UserLocaleSeparator() {
  wchar_t separator[8] = {};
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) == 0) return 0;
  return separator[0] == L',' ? ',' : '.';
}

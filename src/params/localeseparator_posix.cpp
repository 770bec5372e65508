// SPDX-License-Identifier: GPL-3.0-or-later
// A POSIX system's locale is the variables' alone.
#include "params/localeseparator.h"

char UserLocaleSeparator() { return 0; }

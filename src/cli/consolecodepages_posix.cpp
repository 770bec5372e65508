// SPDX-License-Identifier: GPL-3.0-or-later
// A terminal has no code pages.
#include "cli/consolecodepages.h"

namespace {

unsigned None() { return 0; }
bool Refused(unsigned) { return false; }

}  // namespace

ConsoleCalls SystemConsole() { return {None, None, Refused, Refused}; }

void WatchConsoleEvents(ConsoleCodePages*) {}

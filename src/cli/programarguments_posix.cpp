// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/programarguments.h"

// Keeps main's own argv pointer; nothing is copied or converted.
ProgramArguments::ProgramArguments(int, char** argv) : argv_(argv) {}

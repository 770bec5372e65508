// SPDX-License-Identifier: GPL-3.0-or-later
// One command of cruiseconf-cli: its arguments parsed, its verb run, its
// messages and, with --json, its error object printed. main runs the
// program's arguments through it, and the batch verb each of its lines, so
// that a line means what it means as a run of its own.
#pragma once

#include <string>
#include <vector>

// What a line of a batch is held to beyond its own run: it cannot read
// standard input (the batch's lines come from there) nor run a batch; with
// JsonLines its verb prints its JSON object (as --json does), which the
// batch wraps in its own, and cannot write to standard output.
struct BatchLine {
  bool JsonLines = false;
};

// args without the program's name; `line` is null for the program's own
// arguments. Returns the exit code. The report's state (cli/report.h) is
// the caller's to reset between commands.
int RunCommandLine(const std::vector<std::string>& args, const BatchLine* line = nullptr);

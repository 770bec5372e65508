// SPDX-License-Identifier: GPL-3.0-or-later
// The program's arguments in UTF-8, the encoding every path of the core is
// in. A POSIX system passes them through. On Windows main() gets them in
// the ANSI code page, which has no room for most names, so they are taken
// again from the wide-character command line.
//
//   ProgramArguments arguments(argc, argv);  // first thing in main
//   argv = arguments.Argv();
#pragma once

#include <string>
#include <vector>

class ProgramArguments {
 public:
  ProgramArguments(int argc, char** argv);
  char** Argv() { return argv_; }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
  char** argv_;
};

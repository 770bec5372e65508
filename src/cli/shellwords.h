// SPDX-License-Identifier: GPL-3.0-or-later
// A line of `cruiseconf-cli batch` cut into words as a POSIX shell cuts a
// simple command: blanks (space, tab) separate words; '...' keeps every
// character; "..." keeps every character but a backslash before $, `, " or
// \, which stands for that character; a backslash outside quotes keeps the
// character after it; an unquoted # that starts a word begins a comment.
// Nothing is expanded: $HOME, ~, * and `...` are the characters they are.
// A line is one command, never joined with the next: a quote left open, a
// backslash at the end, an unquoted operator of the shell (| & ; < > ( ))
// and a NUL byte, which no argument can hold, are errors of the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ShellWords {
  std::vector<std::string> Words;  // none for a blank line or a comment
  std::string Error;               // why the line cannot be cut; empty when it can
};

ShellWords SplitShellWords(std::string_view line);

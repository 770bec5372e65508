// SPDX-License-Identifier: GPL-3.0-or-later
// The one base of the errors this project raises itself (the I/O, conversion,
// file and list errors), so that a caller that treats them all alike, as a
// command-line verb does, needs one catch. what() is the text the user sees.
// A standard-library logic error is no such error but a caller's bug, which
// no user's step reaches (HACKING.md, Errors).
#pragma once

#include <stdexcept>

class ECruiseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

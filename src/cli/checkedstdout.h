// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output that cannot fail silently. std::cout is put on a buffer
// that writes to descriptor 1 itself and keeps the errno of the first write
// that failed (a full disk, /dev/full, a closed descriptor, a pipe whose
// reader left while SIGPIPE is ignored); later output is dropped.
//
//   CheckedStdout out;  // first thing in main
//   std::cout << "the verbs write to std::cout\n";
//   if (const int e = out.Finish()) return e;  // flushed and closed; errno or 0
#pragma once

#include <memory>
#include <streambuf>

class CheckedStdout {
 public:
  CheckedStdout();
  ~CheckedStdout();
  CheckedStdout(const CheckedStdout&) = delete;
  CheckedStdout& operator=(const CheckedStdout&) = delete;

  // Flushes what is buffered and closes descriptor 1. Returns 0, or the
  // errno of the first write, or of the close, that failed.
  int Finish();

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer_;
  std::streambuf* previous_;
};

// Descriptors 0, 1 and 2 that a caller closed are opened on /dev/null, 0
// for writing only and 1 and 2 for reading only: no file the program opens
// can take their place (and feed it input or receive its output), and a
// read of 0 or a write to 1 or 2 still fails (EBADF).
// On Windows, where a missing one is opened on NUL, all three are put in
// binary mode, so that the bytes written are the bytes that arrive.
void HoldStandardDescriptors();

// SPDX-License-Identifier: GPL-3.0-or-later
// The console's code pages while the CLI runs. On Windows its output goes
// out in UTF-8, the encoding of every text it writes, so a console shows it
// as text; the input and output code pages the console had are put back
// when the CLI ends: at a normal or an error exit (the object's end in
// main), and at Ctrl+C, Ctrl+Break or the console's closing, when the
// system ends the process without unwinding it (a control handler). Later
// programs in the same console (cp866 ones) print as before. Elsewhere a
// terminal has no code pages, and nothing is done.
//
// The control handler puts the code pages back and lets the next handler
// run: the save's handler (hexfile/savesignals_win32.cpp), installed later
// and so called first, removes its temporary files the same way, and the
// system's own handler then ends the process.
#pragma once

#include <atomic>

// The console's calls, given to the object so that a test can stand in
// for them. A query's 0 means there is no console.
struct ConsoleCalls {
  unsigned (*OutputCodePage)();
  unsigned (*InputCodePage)();
  bool (*SetOutputCodePage)(unsigned);
  bool (*SetInputCodePage)(unsigned);
};

// This system's: the Windows console's; elsewhere none (the queries give 0).
ConsoleCalls SystemConsole();

inline constexpr unsigned kUtf8CodePage = 65001;

class ConsoleCodePages {
 public:
  explicit ConsoleCodePages(const ConsoleCalls& calls = SystemConsole());
  ~ConsoleCodePages();
  ConsoleCodePages(const ConsoleCodePages&) = delete;
  ConsoleCodePages& operator=(const ConsoleCodePages&) = delete;

  // Puts back what the console had, once; later calls do nothing. Safe from
  // the control handler's thread.
  void PutBack();

 private:
  ConsoleCalls calls_;
  std::atomic<unsigned> output_{0}, input_{0};  // to put back; 0 for nothing
};

// The control handler's hold on the object, from the system's file: set
// while it lives.
void WatchConsoleEvents(ConsoleCodePages* pages);

// SPDX-License-Identifier: GPL-3.0-or-later
#include <atomic>

#include <windows.h>

#include "cli/consolecodepages.h"

namespace {

unsigned OutputCodePage() { return ::GetConsoleOutputCP(); }
unsigned InputCodePage() { return ::GetConsoleCP(); }
bool SetOutputCodePage(unsigned page) { return ::SetConsoleOutputCP(page) != 0; }
bool SetInputCodePage(unsigned page) { return ::SetConsoleCP(page) != 0; }

std::atomic<ConsoleCodePages*> watched{nullptr};

// Runs in a thread of its own while the main thread may be anywhere; the
// process ends when the handlers after it have run.
BOOL WINAPI PutBackOnEvent(DWORD) {
  if (ConsoleCodePages* pages = watched.load()) pages->PutBack();
  return FALSE;
}

}  // namespace

ConsoleCalls SystemConsole() { return {OutputCodePage, InputCodePage, SetOutputCodePage, SetInputCodePage}; }

void WatchConsoleEvents(ConsoleCodePages* pages) {
  static const bool installed = ::SetConsoleCtrlHandler(PutBackOnEvent, TRUE) != 0;
  static_cast<void>(installed);
  watched = pages;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/consolecodepages.h"

// Saves both code pages, switches output to UTF-8 and registers for console events last, when
// there is something for PutBack to restore.
ConsoleCodePages::ConsoleCodePages(const ConsoleCalls& calls) : calls_(calls) {
  const unsigned output = calls_.OutputCodePage();
  input_ = calls_.InputCodePage();
  if (output != 0 && output != kUtf8CodePage && calls_.SetOutputCodePage(kUtf8CodePage)) output_ = output;
  WatchConsoleEvents(this);
}

ConsoleCodePages::~ConsoleCodePages() {
  WatchConsoleEvents(nullptr);
  PutBack();
}

void ConsoleCodePages::PutBack() {
  // The exchange hands a saved page to one caller only, so destructor and handler thread cannot
  // both restore it.
  if (const unsigned output = output_.exchange(0)) calls_.SetOutputCodePage(output);
  // Not changed here; put back should anything have changed it meanwhile.
  if (const unsigned input = input_.exchange(0); input != 0 && calls_.InputCodePage() != input)
    calls_.SetInputCodePage(input);
}

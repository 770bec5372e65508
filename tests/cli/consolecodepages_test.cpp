// SPDX-License-Identifier: GPL-3.0-or-later
// The console's code pages around a run of the CLI: UTF-8 output while it
// runs, and what the console had once it ends, also when the end comes from
// a console event. A console stands in for the system's (wine's console
// keeps no code pages, so a real one cannot be read back there).
#include <gtest/gtest.h>

#include <string>

#include "cli/consolecodepages.h"

namespace {

struct FakeConsole {
  unsigned output = 0, input = 0;  // 0: no console
  bool refuses = false;            // a code page the console does not take
  std::string calls;
} console;

unsigned Output() { return console.output; }
unsigned Input() { return console.input; }
bool Set(unsigned& page, unsigned to, char what) {
  console.calls += what + std::to_string(to) + " ";
  if (console.refuses || page == 0) return false;
  page = to;
  return true;
}
bool SetOutput(unsigned to) { return Set(console.output, to, 'o'); }
bool SetInput(unsigned to) { return Set(console.input, to, 'i'); }

const ConsoleCalls kFake{Output, Input, SetOutput, SetInput};

TEST(ConsoleCodePages, UTF8WhileTheCliRunsAndTheConsolesOwnAfter) {
  const struct {
    const char* name;
    unsigned output, input;
    bool refuses;
    unsigned running;       // the output code page while it runs
    const char* calls;      // every set, in order
    unsigned ends, endsIn;  // what the console has after
  } cases[] = {
      {"chcp 866", 866, 866, false, 65001, "o65001 o866 ", 866, 866},
      {"a Western console", 850, 437, false, 65001, "o65001 o850 ", 850, 437},
      {"already UTF-8", 65001, 65001, false, 65001, "", 65001, 65001},
      {"no console (a pipe, a file)", 0, 0, false, 0, "", 0, 0},
      {"a console that refuses UTF-8", 866, 866, true, 866, "o65001 ", 866, 866},
  };
  for (const auto& c : cases) {
    console = {c.output, c.input, c.refuses, ""};
    {
      ConsoleCodePages pages(kFake);
      EXPECT_EQ(console.output, c.running) << c.name;
    }
    EXPECT_EQ(console.calls, c.calls) << c.name;
    EXPECT_EQ(console.output, c.ends) << c.name;
    EXPECT_EQ(console.input, c.endsIn) << c.name;
  }
}

TEST(ConsoleCodePages, AConsoleEventPutsThemBackOnceAndTheEndDoesNotAgain) {
  console = {866, 866, false, ""};
  {
    ConsoleCodePages pages(kFake);
    pages.PutBack();  // as the control handler does at Ctrl+C
    EXPECT_EQ(console.output, 866u);
    console.calls.clear();
  }
  EXPECT_EQ(console.calls, "");
}

TEST(ConsoleCodePages, AnInputCodePageChangedMeanwhileIsPutBack) {
  console = {866, 866, false, ""};
  {
    ConsoleCodePages pages(kFake);
    console.input = 1251;
  }
  EXPECT_EQ(console.output, 866u);
  EXPECT_EQ(console.input, 866u);
}

}  // namespace

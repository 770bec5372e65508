// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point for benchmarks of widgets: one QApplication, offscreen unless
// the environment names another platform.
#include <benchmark/benchmark.h>
#include <QApplication>

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

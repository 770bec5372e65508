// SPDX-License-Identifier: GPL-3.0-or-later
// A byte typed into the parameter block and a setting changed in its field:
// the edit step, the block, the fields refilled from it, the marks, and the
// grid's paints that follow once the events are processed (counter
// "paints": per change).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "mainwindow/Unit1.h"
#include "support/bench_window.h"
#include "widgets/drawgrid.h"
#include "widgets/spinedit.h"

namespace {

// One digit into offset 0x0F, the user speed's low byte, alternating so
// that every call changes the byte and the speed field.
void BM_TypedByteInTheBlock(benchmark::State& s) {
  BenchWindowBase win;
  win.w->dg1->setFocus();
  QApplication::processEvents();
  const auto* paints = new PaintCounter(win.w->dg1->viewport());
  bool odd = false;
  for (auto _ : s) {
    win.w->dg1SetEditText(win.w->dg1, 0x0F % 16 + 1, 0, odd ? QStringLiteral("5") : QStringLiteral("6"));
    QApplication::processEvents();
    odd = !odd;
  }
  win.w->CommitEdit();
  s.counters["paints"] = benchmark::Counter(paints->Count, benchmark::Counter::kAvgIterations);
  if (win.boxes.Shown != 0) s.SkipWithError("an error box was shown");
}

// A new text in the speed field, as typing gives it.
void BM_SettingChanged(benchmark::State& s) {
  BenchWindowBase win;
  const auto* paints = new PaintCounter(win.w->dg1->viewport());
  bool odd = false;
  for (auto _ : s) {
    win.w->edSpeedUserDefined->setText(odd ? QStringLiteral("61") : QStringLiteral("62"));
    QApplication::processEvents();
    odd = !odd;
  }
  win.w->CommitEdit();
  s.counters["paints"] = benchmark::Counter(paints->Count, benchmark::Counter::kAvgIterations);
  if (win.boxes.Shown != 0) s.SkipWithError("an error box was shown");
}

}  // namespace

BENCHMARK(BM_TypedByteInTheBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingChanged)->Unit(benchmark::kMicrosecond);

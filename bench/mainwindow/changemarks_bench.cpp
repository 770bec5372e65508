// SPDX-License-Identifier: GPL-3.0-or-later
// What the safeguards add to the grid: a byte typed into a cell with its
// edit step and the marks (and the status line composed again) and the
// grid's paints once the events are processed (counter "paints": per byte),
// a repaint with every visible byte marked, the unsaved-changes check after
// every byte of a 1 MiB image was written, and how many setting steps the
// 16 MiB history keeps.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <memory>

#include "hexview/edithistory.h"
#include "hexview/selection.h"
#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "support/bench_window.h"
#include "widgets/drawgrid.h"
#include "widgets/statusbar.h"

namespace {

constexpr std::int32_t kWhole = static_cast<std::int32_t>(kImageSize);

struct Window : BenchWindowBase {
  explicit Window(std::int32_t total) {
    // The bytes as they are (the default block), read as a file of `total`.
    std::unique_ptr<Tihr> image = ClearedImage();
    std::copy(w->Document.Buffer(), w->Document.Buffer() + kImageSize, image->Data.data());
    ShowAsRead(*w, std::move(image), total);
  }
};

// One digit into a cell outside the block, as the editor reports it and as
// it closes: the step, the byte, the controls refilled, the marks.
void BM_TypedByteWithItsStep(benchmark::State& s) {
  Window win(kWhole);
  const auto* paints = new PaintCounter(win.w->dg1->viewport());
  std::int32_t i = 0x100;
  for (auto _ : s) {
    win.w->dg1SetEditText(win.w->dg1, i % 16 + 1, i / 16, QStringLiteral("5"));
    QApplication::processEvents();
    i = i + 1 < kWhole ? i + 1 : 0x100;
  }
  win.w->CommitEdit();
  s.counters["paints"] = benchmark::Counter(paints->Count, benchmark::Counter::kAvgIterations);
  s.counters["steps"] = static_cast<double>(win.w->Document.History().UndoCount());
  if (win.boxes.Shown != 0) s.SkipWithError("an error box was shown");
}

// The same into the current cell, which the status line shows: its byte
// and the selection's CRCs are composed again after each byte as well.
void BM_TypedByteIntoTheCurrentCell(benchmark::State& s) {
  Window win(kWhole);
  constexpr std::int32_t kCell = 0x100;
  win.w->dg1->FocusCell(kCell % 16 + 1, kCell / 16);
  if (win.w->sb2->PanelText(1).isEmpty()) s.SkipWithError("the status line shows no cell");
  const auto* paints = new PaintCounter(win.w->dg1->viewport());
  bool five = false;
  for (auto _ : s) {
    five = !five;
    win.w->dg1SetEditText(win.w->dg1, kCell % 16 + 1, kCell / 16, five ? QStringLiteral("5") : QStringLiteral("6"));
    QApplication::processEvents();
  }
  s.counters["paints"] = benchmark::Counter(paints->Count, benchmark::Counter::kAvgIterations);
  if (win.w->sb2->PanelText(1).toStdString() != BytePanelText(win.w->Document.Buffer()[kCell]))
    s.SkipWithError("the status line does not show the typed byte");
  if (win.boxes.Shown != 0) s.SkipWithError("an error box was shown");
}

void BM_RepaintEveryByteMarked(benchmark::State& s) {
  Window win(kWhole);
  TfrmMain& w = *win.w;
  for (std::int32_t i = 0; i < kWhole; ++i)
    w.Document.StoreByte(static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(w.Document.Buffer()[i] ^ 0x5A));
  w.State.SelStart = w.State.SelEnd = 0;
  w.dg1->SetTopRow(w.dg1->RowCount() / 2);
  for (auto _ : s) w.dg1->Repaint();
}

// The worst case of the question's check: every byte compared, none changed.
void BM_UnsavedCheckAllWritten(benchmark::State& s) {
  Window win(kWhole);
  bool unsaved = true;
  for (auto _ : s) benchmark::DoNotOptimize(unsaved = win.w->HasUnsavedChanges());
  if (unsaved) s.SkipWithError("unchanged bytes counted as unsaved");
}

// Setting steps (13 bytes each) until the bound drops the oldest.
void BM_HistoryOfSettingSteps(benchmark::State& s) {
  std::uint8_t buffer[32] = {};
  std::size_t kept = 0;
  for (auto _ : s) {
    EditHistory history;
    for (int g = 0; g < 200000; ++g) {
      history.Begin(EditSource{nullptr, g}, buffer, 0);
      history.TouchRange(buffer, 10, 22);
      for (int k = 10; k <= 22; ++k) ++buffer[k];
      history.Commit(buffer, 0);
    }
    kept = history.UndoCount();
    s.counters["MiB"] = static_cast<double>(history.MemoryUsed()) / (1 << 20);
  }
  s.counters["steps_kept"] = static_cast<double>(kept);
}

}  // namespace

BENCHMARK(BM_TypedByteWithItsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedByteIntoTheCurrentCell)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintEveryByteMarked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnsavedCheckAllWritten)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryOfSettingSteps)->Unit(benchmark::kMillisecond)->Iterations(1);

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's hex grid under the offscreen platform, with its own
// handlers: an accepted cell change with all 1,048,577 bytes selected (both
// CRCs, the three status texts, the whole repaint), and a repaint at Total
// 512 and 1,048,577 (only the visible cells are painted, so both cost the
// same).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "hexview/selection.h"
#include "mainwindow/Unit1.h"
#include "support/bench_window.h"
#include "widgets/drawgrid.h"

namespace {

constexpr std::int32_t kWhole = static_cast<std::int32_t>(kImageSize);

struct Window : BenchWindowBase {
  explicit Window(std::int32_t total) {
    std::unique_ptr<Tihr> image = ClearedImage();
    for (std::int32_t i = 0; i < total; ++i) image->Data[i] = static_cast<std::uint8_t>(i * 13);
    ShowAsRead(*w, std::move(image), total);
  }
};

// The window's select-cell handler as the grid raises it, for the last byte
// with Shift held and the anchor at byte 0.
void BM_AcceptedCellChangeAllSelected(benchmark::State& s) {
  Window win(kWhole);
  TDrawGrid* grid = win.w->dg1;
  EditorState& state = win.w->State;
  grid->SetTopRow(grid->RowCount() - 1);
  for (auto _ : s) {
    state.SelStart = 0;
    state.SelEnd = 0;
    state.ShiftHeld = true;
    bool canSelect = true;
    grid->OnSelectCell(1, 0x10000, canSelect);
  }
  s.counters["selected"] = state.SelEnd - state.SelStart + 1;
  if (win.boxes.Shown != 0) s.SkipWithError("an error box was shown");
}

// The same through the grid's own move, alternating between the last two
// rows (1,048,577 and 1,048,561 bytes selected).
void BM_AcceptedMoveThroughTheGrid(benchmark::State& s) {
  Window win(kWhole);
  TDrawGrid* grid = win.w->dg1;
  EditorState& state = win.w->State;
  int row = 0x10000;
  grid->FocusCell(1, row - 1);
  for (auto _ : s) {
    state.SelStart = 0;
    state.ShiftHeld = true;
    grid->FocusCell(1, row);
    row = row == 0x10000 ? 0xFFFF : 0x10000;
  }
  if (win.boxes.Shown != 0) s.SkipWithError("an error box was shown");
}

void BM_Repaint(benchmark::State& s) {
  Window win(static_cast<std::int32_t>(s.range(0)));
  TDrawGrid* grid = win.w->dg1;
  win.w->State.SelStart = 0;
  win.w->State.SelEnd = win.w->Document.Total() - 1;
  grid->SetTopRow(grid->RowCount() - 1);
  for (auto _ : s) grid->Repaint();
  s.counters["rows"] = grid->RowCount();
}

}  // namespace

BENCHMARK(BM_AcceptedCellChangeAllSelected)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AcceptedMoveThroughTheGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Repaint)->Arg(512)->Arg(kWhole)->Unit(benchmark::kMicrosecond);

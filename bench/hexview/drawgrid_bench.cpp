// SPDX-License-Identifier: GPL-3.0-or-later
// Repaints of the hex grid under the offscreen platform: a full repaint at 33
// and 65,537 rows (only the visible cells are painted, so both cost the
// same), and an accepted cell change with all 1,048,577 bytes selected
// (both CRCs, the three texts and the repaint). The cell painter here draws
// what the window's does: the address, or the byte centred, highlighted
// when selected.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <memory>

#include "hexfile/editbuffer.h"
#include "hexview/selection.h"
#include "hexview/statustext.h"
#include "widgets/drawgrid.h"

namespace {

struct HexGrid {
  struct : EditBuffer, GridSelection {
  } state;
  TDrawGrid grid;
  std::string panels[3];
  std::int64_t cells = 0;

  explicit HexGrid(std::int32_t total) {
    state.Total = total;
    for (std::int32_t i = 0; i < total; ++i) state.Buffer[i] = static_cast<std::uint8_t>(i * 13);
    QFont font("Courier New");
    font.setPixelSize(13);
    grid.setFont(font);
    grid.SetColCount(17);
    grid.SetDefaultColWidth(30);
    grid.SetColWidth(0, 88);
    grid.SetDefaultRowHeight(16);
    grid.SetRowCount(total / 16 + 1);
    grid.setFixedSize(628, 81);
    grid.OnDrawCell = [this](int col, int row, const QRect& rect, QPainter& p) { Draw(col, row, rect, p); };
    grid.show();
    QApplication::processEvents();
  }

  void Draw(int col, int row, const QRect& rect, QPainter& p) {
    ++cells;
    const QFontMetrics fm(p.font());
    if (col == 0) {
      p.drawText(rect.left() + fm.horizontalAdvance(' '),
                 rect.top() + rect.height() / 2 - fm.height() / 2 + fm.ascent(),
                 QString::fromStdString(HexDigits(static_cast<std::uint32_t>(row * 16), 6)));
      return;
    }
    const std::int32_t i = calc_sel(col, row);
    if (i >= state.Total) return;
    const QPalette& pal = grid.palette();
    p.setBrush(pal.color(QPalette::Base));
    if (state.SelStart <= i && i <= state.SelEnd) {
      p.setBrush(pal.color(QPalette::Highlight));
      p.setPen(pal.color(QPalette::HighlightedText));
      p.fillRect(rect, p.brush());
    }
    p.setBackground(p.brush());
    const QString text = QString::fromStdString(HexDigits(state.Buffer[i], 2));
    p.drawText(rect.left() + rect.width() / 2 - fm.horizontalAdvance(text) / 2,
               rect.top() + rect.height() / 2 - fm.height() / 2 + fm.ascent(), text);
  }
};

void BM_FullRepaint(benchmark::State& s) {
  HexGrid hex(static_cast<std::int32_t>(s.range(0)));
  for (auto _ : s) hex.grid.Repaint();
  s.counters["rows"] = static_cast<double>(hex.grid.RowCount());
  s.counters["cells"] = benchmark::Counter(static_cast<double>(hex.cells), benchmark::Counter::kAvgIterations);
}

// What the grid itself costs: the same repaint with a painter that draws nothing.
void BM_FullRepaintEmptyCells(benchmark::State& s) {
  HexGrid hex(static_cast<std::int32_t>(kImageSize));
  hex.grid.OnDrawCell = [](int, int, const QRect&, QPainter&) {};
  for (auto _ : s) hex.grid.Repaint();
}

void BM_AcceptCellWholeImageAndRepaint(benchmark::State& s) {
  HexGrid hex(static_cast<std::int32_t>(kImageSize));
  for (auto _ : s) {
    hex.state.SelStart = 0;
    hex.state.SelEnd = 0;
    hex.state.ShiftHeld = true;
    CellStatus st = AcceptCell(hex.state, hex.state.Buffer.get(), hex.state.Total, 1, 0x10000);
    hex.panels[0] = std::move(st.BytePanel);
    hex.panels[1] = std::move(st.AddressPanel);
    hex.panels[2] = std::move(st.SelectionPanel);
    hex.grid.Repaint();
  }
  s.counters["cells"] = benchmark::Counter(static_cast<double>(hex.cells), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_FullRepaint)->Arg(512)->Arg(static_cast<std::int64_t>(kImageSize))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaintEmptyCells)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AcceptCellWholeImageAndRepaint)->Unit(benchmark::kMicrosecond);

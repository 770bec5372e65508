// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of widgets/drawgrid.h, compiled.
#include "widgets/drawgrid.h"

#include <QFont>
#include <QPainter>

void DrawGridUsage(QWidget* parent, const QFont& font, int w, int w0, int h, int n) {
  auto* grid = new TDrawGrid(parent);
  grid->setFont(font);          // the grid font, also the editor's
  grid->SetColCount(17);        // FixedCols stays 1
  grid->SetDefaultColWidth(w);  // resets every column ...
  grid->SetColWidth(0, w0);     // ... so per-column widths come after
  grid->SetDefaultRowHeight(h);
  grid->SetRowCount(n);
  grid->OnDrawCell = [](int, int, const QRect& rect, QPainter& p) { p.drawRect(rect); };
}

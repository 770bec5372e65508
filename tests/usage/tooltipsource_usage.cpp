// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of widgets/tooltipsource.h, compiled.
#include "widgets/tooltipsource.h"

#include "widgets/drawgrid.h"

namespace {

QString hintAt(QPoint pos) { return QString::number(pos.x()); }

}  // namespace

void ToolTipSourceUsage(TDrawGrid* grid) {
  ProvideToolTips(grid->viewport(), [](QPoint pos) { return hintAt(pos); });
}

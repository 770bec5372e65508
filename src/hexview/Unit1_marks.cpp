// SPDX-License-Identifier: GPL-3.0-or-later
// Marks of what differs from the baseline: the captions of the settings
// whose bytes changed, and the tooltips of changed bytes and of a failed
// read. The grid's painter colours the changed bytes (Unit1_dg1.cpp).
#include <QLabel>

#include "hexview/selection.h"
#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "params/settingstable.h"
#include "widgets/accessibilityreport.h"
#include "widgets/changecolour.h"
#include "widgets/drawgrid.h"
#include "widgets/statusbar.h"

namespace {


// An unmarked caption goes back to the palette it inherits.
void MarkCaption(QLabel* label, bool changed) {
  if (!changed) {
    if (label->testAttribute(Qt::WA_SetPalette)) label->setPalette(QPalette());
    return;
  }
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ChangedTextColour(palette.color(QPalette::Window)));
  label->setPalette(palette);
}

}  // namespace

void TfrmMain::ShowChangeMarks() {
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    const SettingRow& field = kSettings[k];
    MarkCaption(SettingRows[k].Caption,
                Document.RangeDiffers(static_cast<std::int32_t>(field.First),
                                      static_cast<std::int32_t>(field.Last)));
  }
  if (AccessibilityListening()) DescribeSettings();
  dg1->Invalidate();
}

QString TfrmMain::dg1CellHint(int ACol, int ARow) const {
  if (ACol < 1 || ARow < 0) return {};
  const std::int32_t i = calc_sel(ACol, ARow);
  if (i >= Document.Total() || !Document.Differs(i)) return {};
  return QStringLiteral("Было: ") + QString::fromLatin1(HexDigits(Document.Was(i), 2));
}

QString TfrmMain::sb3Hint() const { return QString::fromStdString(Document.ReadFailure()); }

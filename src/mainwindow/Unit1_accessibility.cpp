// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window tells assistive technology beyond what its controls
// say of themselves: each caption names its field, the grid's cells read as
// they are painted, and the tooltips of a changed byte and of a failed read
// are descriptions, which a keyboard reaches where a tooltip needs a mouse.
#include <QLabel>

#include "hexview/selection.h"
#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"
#include "widgets/statusbar.h"

void TfrmMain::DescribeControls() {
  const std::pair<QLabel*, QWidget*> captions[] = {
      {Label1, cbCurrentTableSet},   {Label2, edSubThrottleDiap}, {Label3, edAddThrottleDiap},
      {Label4, edSpeedUserDefined},  {Label5, edThrottleShft_Corr}, {Label6, cbAproxOnOff},
      {Label7, edICPBaseSet},        {Label8, edSS},
  };
  for (const auto& [caption, field] : captions) caption->setBuddy(field);
  // A check box and the arrows of udSS name themselves by their own text or
  // by nothing: their caption is given outright. The box's own text
  // "Включено" then describes it.
  cbAproxOnOff->setAccessibleName(Label6->text());
  cbAproxOnOff->setAccessibleDescription(cbAproxOnOff->text());
  udSS->setAccessibleName(Label8->text());

  dg1->AccessibleCellText = [this](int col, int row) { return dg1CellText(col, row); };
  dg1->AccessibleCellDescription = [this](int col, int row) { return dg1CellHint(col, row); };
  sb3->AccessiblePanelDescription = [this](int) { return sb3Hint(); };
  dg1->AccessibleSelection = [this](QPoint& first, QPoint& last) {
    first = QPoint(State.SelStart % kDataCols + 1, State.SelStart / kDataCols);
    last = QPoint(State.SelEnd % kDataCols + 1, State.SelEnd / kDataCols);
    return true;
  };
}

// The texts dg1DrawCell paints: the row's address, a byte in two digits, and
// nothing for a cell at Total or beyond.
QString TfrmMain::dg1CellText(int ACol, int ARow) const {
  if (ACol == 0) return QString::fromLatin1(HexDigits(static_cast<std::uint32_t>(ARow) * kDataCols, 6));
  const std::int32_t i = calc_sel(ACol, ARow);
  if (i < 0 || i >= State.Total) return {};
  return QString::fromLatin1(HexDigits(State.Buffer[static_cast<std::size_t>(i)], 2));
}

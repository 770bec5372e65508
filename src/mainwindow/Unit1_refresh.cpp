// SPDX-License-Identifier: GPL-3.0-or-later
// The one refresh after the document's steps: it takes what they changed
// (document/documentchange.h) and redraws that, so a typed byte outside the
// block costs its own panels and one repaint, and a setting's step touches
// only that setting's marks.
#include "mainwindow/Unit1.h"
#include "params/settingstable.h"
#include "widgets/drawgrid.h"

void TfrmMain::Refresh(const ViewChange& view) {
  const DocumentChange change = Document.TakeChange();
  if (change.History) UpdateEditActions();
  if (view.RowCount) dg1->SetRowCount(Document.Total() / 16 + 1);
  if (!view.StatusComposed) {
    if (view.SelectionMoved)
      RefreshCellStatus(0, Document.Total() - 1);
    else if (change.Bytes())
      RefreshCellStatus(change.First, change.Last);
  }
  // Range marks follow the bytes' values; change marks the bytes against
  // the baseline. A new image is marked by the fill that shows it; until
  // then the range marks describe the image before.
  if (change.Image) rangeHintsOfTheBlock_ = false;
  SettingSet valued{};
  SettingSet marked{};
  bool anyValued = false;
  bool anyMarked = false;
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    const auto first = static_cast<std::int32_t>(kSettings[k].First);
    const auto last = static_cast<std::int32_t>(kSettings[k].Last);
    valued[k] = !change.Image && change.Bytes() && first <= change.Last && change.First <= last;
    marked[k] = change.Touches(first, last);
    anyValued = anyValued || valued[k];
    anyMarked = anyMarked || marked[k];
  }
  if (anyValued) ShowRangeMarksOf(valued);
  if (anyMarked) MarkChangedCaptions(marked);
  if (!view.GridPainted) dg1->Invalidate();
}

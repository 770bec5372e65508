// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/selection.h"

#include <utility>

#include "hexfile/image.h"
#include "hexview/statustext.h"

// Turns a visited grid cell into a change of the selection and the status texts for it. AcceptCell
// settles the selection before it calls StatusOf, so the texts and CRCs describe the new range.
CellStatus AcceptCell(GridSelection& selection, const std::uint8_t* buffer, std::int32_t total, std::int32_t ACol,
                      std::int32_t ARow) {
  const std::int32_t n = calc_sel(ACol, ARow);
  if (n < 0 || n >= total || static_cast<std::size_t>(n) >= kImageSize) return {};

  if (selection.ShiftHeld || selection.MouseHeld) {
    selection.SelEnd = n;
  } else if (!selection.WheelMoved) {
    selection.SelStart = n;
    selection.SelEnd = n;
  }
  // Extending backwards puts the ends out of order: a selection of 5..5 extended to cell 2 is
  // briefly 5..2 and becomes 2..5.
  if (selection.SelEnd < selection.SelStart) std::swap(selection.SelStart, selection.SelEnd);

  CellStatus status = StatusOf(selection, buffer, n);
  selection.WheelMoved = false;
  selection.EditLen = 0;
  return status;
}

CellStatus StatusOf(const GridSelection& selection, const std::uint8_t* buffer, std::int32_t n) {
  CellStatus status;
  status.Accepted = true;
  status.BytePanel = BytePanelText(buffer[n]);
  status.AddressPanel = AddressPanelText(n);
  status.SelectionPanel = SelectionPanelText(buffer, selection.SelStart, selection.SelEnd);
  return status;
}

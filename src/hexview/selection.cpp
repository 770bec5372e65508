#include "hexview/selection.h"

#include <utility>

#include "hexview/statustext.h"

CellStatus AcceptCell(EditorState& state, std::int32_t ACol, std::int32_t ARow) {
  CellStatus status;
  const std::int32_t n = calc_sel(ACol, ARow);
  if (n < 0 || n >= state.Total || static_cast<std::size_t>(n) >= kImageSize) return status;

  if (state.ShiftHeld || state.MouseHeld) {
    state.SelEnd = n;
  } else if (!state.WheelMoved) {
    state.SelStart = n;
    state.SelEnd = n;
  }
  if (state.SelEnd < state.SelStart) std::swap(state.SelStart, state.SelEnd);

  const std::uint8_t* buffer = state.Buffer.get();
  status.Accepted = true;
  status.BytePanel = BytePanelText(buffer[n]);
  status.AddressPanel = AddressPanelText(n);
  status.SelectionPanel = SelectionPanelText(buffer, state.SelStart, state.SelEnd);
  state.WheelMoved = false;
  state.EditLen = 0;
  return status;
}

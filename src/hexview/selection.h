// SPDX-License-Identifier: GPL-3.0-or-later
// The selection of the hex grid and what the status line shows for it.
//
// The grid's select-cell handler empties the byte and address panels, calls
// AcceptCell for the cell about to become current, writes the returned texts
// into the panels and, when Accepted, repaints the grid at once:
//
//   CellStatus st = AcceptCell(selection, buffer, total, ACol, ARow);
//   bytePanel = st.BytePanel;
//   addressPanel = st.AddressPanel;
//   if (st.Accepted) {
//     selectionPanel = st.SelectionPanel;
//     ++repaints;  // the grid, at once
//   }
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::int32_t kDataCols = 16;  // bytes per grid row

// Buffer index of the data cell (ACol >= 1, ARow >= 0): ARow * 16 + ACol - 1.
constexpr std::int32_t calc_sel(std::int32_t ACol, std::int32_t ARow) { return ARow * kDataCols + ACol - 1; }

// The selection SelStart..SelEnd and the gestures that move it. The editor
// state of the window holds one; the CLI builds one per command.
struct GridSelection {
  std::int32_t SelStart = 0;  // first byte of the selection
  std::int32_t SelEnd = 0;    // last byte of the selection
  bool ShiftHeld = false;     // Shift is down in the grid
  bool MouseHeld = false;     // a mouse button is down in the grid
  bool WheelMoved = false;    // the last cell change came from the wheel
  std::int32_t EditLen = 0;   // length of the text last typed into a cell

  // Back to byte 0 with Shift up, as after every change of the image; the
  // mouse, wheel and editor flags stay.
  void Reset() {
    SelStart = 0;
    SelEnd = 0;
    ShiftHeld = false;
  }
};

struct CellStatus {
  bool Accepted = false;       // false: the cell holds no byte; nothing else changed
  std::string BytePanel;       // empty when not Accepted
  std::string AddressPanel;    // empty when not Accepted
  std::string SelectionPanel;  // set only when Accepted
};

// Takes the cell (ACol, ARow) as the new current cell. A cell whose index is
// Total or more (or lies beyond Buffer) changes nothing: the selection,
// WheelMoved and EditLen stay. Otherwise, with ShiftHeld or MouseHeld, SelEnd
// follows the cell; without them and without WheelMoved the selection becomes
// the one byte; after a wheel move it stays. The ends are then put in order,
// the texts composed with both CRCs over SelStart..SelEnd of `buffer`, and
// WheelMoved and EditLen cleared. Needs the invariant
// 0 <= SelStart <= SelEnd < total; `buffer` holds the image's kImageSize bytes.
CellStatus AcceptCell(GridSelection& selection, const std::uint8_t* buffer, std::int32_t total, std::int32_t ACol,
                      std::int32_t ARow);

// The texts for byte n as the current cell with the selection as it stands
// (Accepted): what a command that sets the selection itself shows. Needs
// the same invariant and n below total.
CellStatus StatusOf(const GridSelection& selection, const std::uint8_t* buffer, std::int32_t n);

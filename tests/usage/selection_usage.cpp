// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexview/selection.h, compiled and run.
#include "hexview/selection.h"

#include <gtest/gtest.h>

#include "hexfile/editbuffer.h"

TEST(Usage, Selection) {
  EditBuffer image;
  const std::uint8_t* buffer = image.Buffer.get();
  const std::int32_t total = 64, ACol = 2, ARow = 1;
  GridSelection selection;
  std::string bytePanel, addressPanel, selectionPanel;
  int repaints = 0;

  CellStatus st = AcceptCell(selection, buffer, total, ACol, ARow);
  bytePanel = st.BytePanel;
  addressPanel = st.AddressPanel;
  if (st.Accepted) {
    selectionPanel = st.SelectionPanel;
    ++repaints;  // the grid, at once
  }

  EXPECT_TRUE(st.Accepted);
  EXPECT_EQ(repaints, 1);
}

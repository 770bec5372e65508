// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of hexview/edithistory.h, compiled and run.
#include "hexview/edithistory.h"

#include <gtest/gtest.h>

#include "hexfile/editbuffer.h"

TEST(Usage, Edithistory) {
  EditBuffer image;
  std::uint8_t* buffer = image.Buffer.get();
  EditHistory history;
  const EditSource source{&history, 3};
  std::uint32_t minAddr = 10;
  const std::uint32_t i = 3;

  history.Begin(source, buffer, minAddr);  // before a gesture's first write; ends an
                                           // open step of another source first
  history.Touch(buffer, i);                // before each byte the gesture writes
  buffer[i] = 0x5A;
  minAddr = i;
  history.Commit(buffer, minAddr);  // when the gesture ends
  if (history.CanUndo()) minAddr = history.Undo(buffer).MinAddrBefore;

  EXPECT_EQ(minAddr, 10u);
  EXPECT_EQ(buffer[i], 0);
}

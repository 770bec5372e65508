// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of document/documentchange.h, compiled and run.
#include "document/documentchange.h"

#include <gtest/gtest.h>

#include "document/imagedocument.h"

TEST(Usage, Documentchange) {
  ImageDocument doc;
  doc.MakeFresh(ImageOrigin::Defaults);
  doc.TakeChange();
  doc.StoreByte(11, 0x12);
  bool refill = false;
  const auto enableUndo = [] {};

  DocumentChange change = doc.TakeChange();
  if (change.Touches(10, 22)) refill = true;  // a byte of 10..22 changed, or every byte may have
  if (change.History) enableUndo();

  EXPECT_TRUE(refill);
  EXPECT_FALSE(doc.TakeChange().Any());
}

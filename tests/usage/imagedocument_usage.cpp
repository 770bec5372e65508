// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of document/imagedocument.h, compiled and run.
#include "document/imagedocument.h"

#include <gtest/gtest.h>

#include "hexfile/testfiles.h"

TEST(Usage, Imagedocument) {
  TempDir dir;
  const std::string path = dir / "in.hex";
  const std::string name = dir / "out.hex";
  WriteFileText(path, ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n");
  std::string shown;
  const int control = 0;
  const EditSource source{&control, 3};
  const std::int32_t first = 3, last = 3;
  const std::uint32_t i = 3;
  const std::uint8_t value = 0xAA;
  ParamControls controls;
  controls["speed_kmh"] = "80";
  const char separator = ',';

  ImageDocument doc;
  doc.SetSourceName(path);
  if (!doc.Read().Good) shown = doc.ReadFailure();  // the image stays as it was
  doc.BeginEdit(source, first, last);               // before a gesture writes
  doc.StoreByte(i, value);
  doc.WriteBlock(controls, separator);
  doc.CommitEdit();
  const bool askFirst = doc.HasUnsavedChanges();
  const SaveOutcome saved = doc.Save(name);        // EInOutError when it cannot
  const DocumentChange change = doc.TakeChange();  // what the steps since the last take changed

  EXPECT_EQ(shown, "");
  EXPECT_TRUE(askFirst);
  EXPECT_EQ(saved, SaveOutcome::Written);
  EXPECT_TRUE(change.Image && change.Baseline);
  EXPECT_FALSE(doc.HasUnsavedChanges());
  EXPECT_EQ(doc.RewriteName(), name);
  ImageDocument again;
  again.SetSourceName(name);
  ASSERT_TRUE(again.Read().Good);
  EXPECT_EQ(again.Buffer()[3], 0xAA);
  EXPECT_EQ(again.Buffer()[15], 0xAE) << "80 km/h from the block";
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The name rules of the file commands: which names are read, and the .hex
// extension of written names.
#include "windowrules/filenamerules.h"

#include <gtest/gtest.h>

namespace {

TEST(WithHexExtension, KeepsIntelHexExtensionsInAnyCaseAndAppendsOtherwise) {
  const struct {
    const char* Chosen;
    const char* Written;
  } rows[] = {
      {"/home/u/image.Hex", "/home/u/image.Hex"},
      {"/home/u/image.hex", "/home/u/image.hex"},
      {"/home/u/image.HEX", "/home/u/image.HEX"},
      {"/home/u/image.hEx", "/home/u/image.hEx"},
      {"/home/u/unit.ihx", "/home/u/unit.ihx"},
      {"/home/u/unit.IHX", "/home/u/unit.IHX"},
      {"/home/u/unit.ihex", "/home/u/unit.ihex"},
      {"/home/u/unit.iHeX", "/home/u/unit.iHeX"},
      {"/home/u/unit.ih", "/home/u/unit.ih.hex"},
      {"/home/u/unit.ihexx", "/home/u/unit.ihexx.hex"},
      {"/home/u/unit.ihx.bak", "/home/u/unit.ihx.bak.hex"},
      {"/home/u/v1.ihx/unit", "/home/u/v1.ihx/unit.hex"},
      {"/home/u/image", "/home/u/image.hex"},
      {"/home/u/image.bin", "/home/u/image.bin.hex"},
      {"/home/u/image.", "/home/u/image..hex"},
      {"/home/u/v1.2/image", "/home/u/v1.2/image.hex"},
      {"/home/u/v1.hex/image", "/home/u/v1.hex/image.hex"},
      {"/home/u/.hex", "/home/u/.hex"},
      {"/home/u/image.hexx", "/home/u/image.hexx.hex"},
      {"/home/u/image.hex.bak", "/home/u/image.hex.bak.hex"},
      // Only ASCII letters are upper-cased: a Cyrillic "е" is no "e".
      {"/home/u/image.h\xD0\xB5x", "/home/u/image.h\xD0\xB5x.hex"},
      {"image", "image.hex"},
  };
  for (const auto& r : rows) EXPECT_EQ(WithHexExtension(r.Chosen), r.Written) << r.Chosen;
}

TEST(WithHexExtension, IsStableOnItsOwnResult) {
  for (const char* name : {"/d/a", "/d/a.bin", "/d/a.", "/d/v1.2/a"})
    EXPECT_EQ(WithHexExtension(WithHexExtension(name)), WithHexExtension(name)) << name;
}

TEST(IsReadableName, NeedsEightCharactersCountedAsCodePoints) {
  const struct {
    const char* Name;
    bool Read;
  } rows[] = {
      {"", false},
      {"/ab.hex", false},                // 7
      {"/abc.hex", true},                // 8
      {"/\xD1\x8F\xD1\x8F.hex", false},  // "/яя.hex": 7 characters in 9 bytes
      {"/\xD1\x8F\xD1\x8F\xD1\x8F.hex", true},
  };
  for (const auto& r : rows) EXPECT_EQ(IsReadableName(r.Name), r.Read) << r.Name;
}

}  // namespace

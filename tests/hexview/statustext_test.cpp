// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>

#include "hexview/statustext.h"

// The second argument is the number of bits: 0x1FF at 8 bits loses its ninth bit, and a width of 0
// gives an empty text.
TEST(StatusText, ByteToBinStrTakesTheLowestBitsMostSignificantFirst) {
  EXPECT_EQ(ByteToBinStr(0xA5, 8), "10100101");
  EXPECT_EQ(ByteToBinStr(0x00, 8), "00000000");
  EXPECT_EQ(ByteToBinStr(0xFF, 8), "11111111");
  EXPECT_EQ(ByteToBinStr(0x1FF, 8), "11111111");
  EXPECT_EQ(ByteToBinStr(5, 3), "101");
  EXPECT_EQ(ByteToBinStr(5, 0), "");
}

// The width is a minimum, so 0xABC at width 2 keeps all three digits.
TEST(StatusText, HexDigitsPadsToWidthAndNeverTruncates) {
  EXPECT_EQ(HexDigits(0x1A, 6), "00001A");
  EXPECT_EQ(HexDigits(0xabc, 2), "ABC");
  EXPECT_EQ(HexDigits(0, 4), "0000");
  EXPECT_EQ(HexDigits(0xFFFFFFFF, 2), "FFFFFFFF");
}

// Hexadecimal fields are padded, bytes to two digits, addresses to six and CRCs to four, while
// decimal ones are not: 0x05 reads "05   5".
TEST(StatusText, PanelTexts) {
  EXPECT_EQ(BytePanelText(0xA5), "Byte (bin, hex, dec):   10100101   A5   165   ");
  EXPECT_EQ(BytePanelText(0x05), "Byte (bin, hex, dec):   00000101   05   5   ");
  EXPECT_EQ(AddressPanelText(26), "Adress (hex, dec):   00001A   26");
  EXPECT_EQ(AddressPanelText(0x100000), "Adress (hex, dec):   100000   1048576");
  EXPECT_EQ(SelectionPanelText(1048577, 0x0A0B, 0xC0DE),
            "Selection length (dec): 1048577     CRC16[0x8408] (hex): 0A0B     CRC16[0x8005] (hex): C0DE");
  EXPECT_EQ(TotalPanelText(512), "Total 512 bytes");
}

// Bytes 2 to 10 are nine bytes because the end index is included; the letters around them would
// change both CRCs if an end slipped.
TEST(StatusText, SelectionTextCoversBothEnds) {
  const std::uint8_t buffer[] = "xx123456789yy";
  EXPECT_EQ(SelectionPanelText(buffer, 2, 10),
            "Selection length (dec): 9     CRC16[0x8408] (hex): 2189     CRC16[0x8005] (hex): FEE8");
  // A zero byte leaves a CRC that starts from zero at 0000, so the 0xFF beside it is needed to
  // tell the two polynomials apart.
  const std::uint8_t zeroFf[] = {0x00, 0xFF};
  EXPECT_EQ(SelectionPanelText(zeroFf, 0, 0),
            "Selection length (dec): 1     CRC16[0x8408] (hex): 0000     CRC16[0x8005] (hex): 0000");
  EXPECT_EQ(SelectionPanelText(zeroFf, 1, 1),
            "Selection length (dec): 1     CRC16[0x8408] (hex): 0F78     CRC16[0x8005] (hex): 0202");
}

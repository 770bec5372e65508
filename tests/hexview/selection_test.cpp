// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hexfile/editbuffer.h"
#include "hexview/selection.h"
#include "hexview/statustext.h"

namespace {

// One move of the current cell onto byte Index, with the flags the key, mouse
// and wheel handlers would have left, and the selection expected after it.
struct Move {
  // The flags default to false, so a row that names none of them is a plain move. Both selection
  // ends are inclusive byte indexes.
  std::int32_t Index;
  bool Shift = false, Mouse = false, Wheel = false;
  std::int32_t SelStart, SelEnd;
};

struct Gesture {
  const char* Name;
  std::vector<Move> Moves;
};

class AcceptCellTest : public ::testing::Test {
 protected:
  // 512 bytes fill rows 0 to 31 exactly. Multiplying by the odd number 7 keeps neighbouring bytes
  // different, so a panel made from the wrong byte would show.
  void SetUp() override {
    state.Total = 512;
    for (int i = 0; i < 512; ++i) state.Buffer[i] = static_cast<std::uint8_t>(i * 7);
  }
  CellStatus MoveTo(std::int32_t index) {
    // The inverse of calc_sel: data columns start at 1, so byte 20 becomes column 5, row 1.
    return AcceptCell(state, state.Buffer.get(), state.Total, index % 16 + 1, index / 16);
  }
  // The image and its selection, as the window's editor state holds them.
  struct : EditBuffer, GridSelection {
  } state;
};

}  // namespace

// The index is row * 16 + column - 1. Row 0x10000 needs more than 16 bits and must not wrap.
TEST(CalcSel, MapsDataCellsRowByRow) {
  EXPECT_EQ(calc_sel(1, 0), 0);
  EXPECT_EQ(calc_sel(16, 0), 15);
  EXPECT_EQ(calc_sel(1, 1), 16);
  EXPECT_EQ(calc_sel(1, 0x10000), 0x100000);
}

// An extending move works from SelStart, not from the cell first clicked. At or after SelStart it
// moves only SelEnd; before it, the old start becomes the end. So 100..101 dragged to 99 gives
// 99..100, not 99..101. The wheel alone leaves the selection as it is, but with Shift or the
// button held it extends like any other move.
TEST_F(AcceptCellTest, GesturesMoveTheSelection) {
  const Gesture gestures[] = {
      {"click", {{.Index = 20, .SelStart = 20, .SelEnd = 20}, {.Index = 5, .SelStart = 5, .SelEnd = 5}}},
      {"shift forward",
       {{.Index = 20, .SelStart = 20, .SelEnd = 20}, {.Index = 40, .Shift = true, .SelStart = 20, .SelEnd = 40}}},
      {"anchor example",
       {{.Index = 20, .SelStart = 20, .SelEnd = 20},
        {.Index = 10, .Shift = true, .SelStart = 10, .SelEnd = 20},
        {.Index = 30, .Shift = true, .SelStart = 10, .SelEnd = 30},
        {.Index = 15, .Shift = true, .SelStart = 10, .SelEnd = 15}}},
      {"drag with button held",
       {{.Index = 100, .SelStart = 100, .SelEnd = 100},
        {.Index = 101, .Mouse = true, .SelStart = 100, .SelEnd = 101},
        {.Index = 99, .Mouse = true, .SelStart = 99, .SelEnd = 100}}},
      {"wheel keeps the selection",
       {{.Index = 20, .SelStart = 20, .SelEnd = 20},
        {.Index = 36, .Wheel = true, .SelStart = 20, .SelEnd = 20},
        {.Index = 52, .SelStart = 52, .SelEnd = 52}}},
      {"wheel with button held",
       {{.Index = 20, .SelStart = 20, .SelEnd = 20},
        {.Index = 36, .Mouse = true, .Wheel = true, .SelStart = 20, .SelEnd = 36},
        {.Index = 52, .Mouse = true, .Wheel = true, .SelStart = 20, .SelEnd = 52}}},
      {"wheel with shift",
       {{.Index = 40, .SelStart = 40, .SelEnd = 40},
        {.Index = 24, .Shift = true, .Wheel = true, .SelStart = 24, .SelEnd = 40}}},
      {"last byte",
       {{.Index = 511, .SelStart = 511, .SelEnd = 511}, {.Index = 0, .Shift = true, .SelStart = 0, .SelEnd = 511}}},
  };
  for (const auto& g : gestures) {
    SCOPED_TRACE(g.Name);
    state.SelStart = state.SelEnd = 0;
    for (const auto& m : g.Moves) {
      SCOPED_TRACE(m.Index);
      state.ShiftHeld = m.Shift;
      state.MouseHeld = m.Mouse;
      state.WheelMoved = m.Wheel;
      // A nonzero value, so that the check for 0 below proves the accepted move reset it.
      state.EditLen = 2;
      const CellStatus st = MoveTo(m.Index);
      ASSERT_TRUE(st.Accepted);
      EXPECT_EQ(state.SelStart, m.SelStart);
      EXPECT_EQ(state.SelEnd, m.SelEnd);
      // The wheel flag serves one move only; left set, it would keep the next plain move from
      // selecting its cell.
      EXPECT_FALSE(state.WheelMoved);
      EXPECT_EQ(state.EditLen, 0);
      EXPECT_EQ(st.BytePanel, BytePanelText(state.Buffer[m.Index]));
      EXPECT_EQ(st.AddressPanel, AddressPanelText(m.Index));
      EXPECT_EQ(st.SelectionPanel, SelectionPanelText(state.Buffer.get(), m.SelStart, m.SelEnd));
    }
  }
}

// The nine digits occupy bytes 26 to 34, across the boundary between rows 1 and 2, so the CRCs
// must run over the buffer in index order. The byte and address panels describe the cell moved to,
// 34, not the start of the selection.
TEST_F(AcceptCellTest, StatusTextsOfTheCurrentByteAndSelection) {
  const char nine[] = "123456789";
  for (int i = 0; i < 9; ++i) state.Buffer[26 + i] = static_cast<std::uint8_t>(nine[i]);
  MoveTo(26);
  state.ShiftHeld = true;
  const CellStatus st = MoveTo(34);
  EXPECT_EQ(st.BytePanel, "Byte (bin, hex, dec):   00111001   39   57   ");
  EXPECT_EQ(st.AddressPanel, "Adress (hex, dec):   000022   34");
  EXPECT_EQ(st.SelectionPanel, "Selection length (dec): 9     CRC16[0x8408] (hex): 2189     CRC16[0x8005] (hex): FEE8");
}

TEST_F(AcceptCellTest, CellAtOrBeyondTotalEmptiesPanelsAndKeepsEverythingElse) {
  MoveTo(10);
  state.ShiftHeld = true;
  MoveTo(20);
  for (const bool shift : {false, true}) {
    state.ShiftHeld = shift;
    state.WheelMoved = true;
    state.EditLen = 2;
    // 512 is the first index past the data and 527 the last cell of that same row. The flags are
    // set once for both, because a refused move must not use them up.
    for (const std::int32_t index : {512, 527}) {
      const CellStatus st = MoveTo(index);
      EXPECT_FALSE(st.Accepted);
      EXPECT_EQ(st.BytePanel, "");
      EXPECT_EQ(st.AddressPanel, "");
      EXPECT_EQ(st.SelectionPanel, "");
      EXPECT_EQ(state.SelStart, 10);
      EXPECT_EQ(state.SelEnd, 20);
      EXPECT_TRUE(state.WheelMoved);
      EXPECT_EQ(state.EditLen, 2);
    }
  }
}

// The image has 0x100001 bytes, so its last row holds a single byte, at index 0x100000.
TEST_F(AcceptCellTest, WholeImageSelection) {
  state.Total = static_cast<std::int32_t>(kImageSize);
  for (std::size_t i = 0; i < kImageSize; ++i) state.Buffer[i] = 0xFF;
  MoveTo(0);
  state.ShiftHeld = true;
  const CellStatus st = MoveTo(0x100000);
  EXPECT_EQ(st.AddressPanel, "Adress (hex, dec):   100000   1048576");
  // The first 32 characters end with the blank after the number, which shows that no further digit
  // follows. The CRCs are not compared here.
  EXPECT_EQ(st.SelectionPanel.substr(0, 32), "Selection length (dec): 1048577 ");
  EXPECT_FALSE(MoveTo(0x100001).Accepted);  // the rest of the last row holds no byte
}

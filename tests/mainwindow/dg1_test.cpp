// SPDX-License-Identifier: GPL-3.0-or-later
// The hex grid of the main window driven through real Qt events (offscreen):
// the selection gestures and the status line, bytes typed into cells, and
// what the grid paints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <vector>

#include "hexview/selection.h"
#include "hexview/statustext.h"
#include "mainwindow/paint_recorder.h"
#include "mainwindow/window_fixture.h"
#include "widgets/drawgrid.h"
#include "widgets/spinedit.h"
#include "widgets/statusbar.h"
#include "windowrules/errortext.h"

namespace {

// Signed like the cell indexes, so it compares with SelEnd - SelStart + 1 without a conversion.
// The last valid byte index is one less, 0x100000.
constexpr std::int32_t kWhole = static_cast<std::int32_t>(kImageSize);  // 0x100001

// Each test gets its own window. Input goes in as Qt events to the grid's viewport or to the
// widget with focus; results are read back from State, the Document, the status panels and the
// painted cells. Without a call to Show the window has 512 bytes, so row 32 is there but holds no
// byte.
class HexGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with w still
    // null.
    ASSERT_NO_THROW(w = &app.Open());
    grid = w->dg1;
    // Key, Type and SendKey address whatever widget has focus, so the grid must have it before the
    // first gesture.
    grid->setFocus();
  }

  // Shows `total` bytes, as a read of a file of that size would.
  void Show(std::int32_t total) {
    // TakeImage gets the first and the last address, both inclusive, hence total - 1. The lowest
    // address stays as it is: Show(1) sets just the last address, to 0.
    TakeImage(*w, w->Document.HexImage()->MinAddr, static_cast<std::uint32_t>(total - 1));
  }
  // The grid as right after a read: selection at byte 0, no flag set.
  void Reset() {
    // The order matters: moving the focus cell runs the grid's own handling, which can change the
    // selection and flags. State is therefore written after the move, so that nothing of it
    // carries over into the next case.
    grid->HideEditor();
    grid->FocusCell(1, 0);
    EditorState& s = w->State;
    s.SelStart = s.SelEnd = 0;
    s.ShiftHeld = s.MouseHeld = s.WheelMoved = false;
    s.EditLen = 0;
    grid->SetTopRow(0);
    grid->setFocus();
  }

  // Column 0 holds the address and the bytes fill columns 1 to 16. Index 20 is column 5 of row 1;
  // index 515 is column 4 of row 32.
  static int Col(std::int32_t index) { return index % 16 + 1; }
  static int Row(std::int32_t index) { return index / 16; }
  // The way back from column and row to the byte index, so a test can compare the current cell
  // with the index it clicked.
  std::int32_t Current() const { return calc_sel(grid->Col(), grid->Row()); }
  QWidget* Focused() const { return QApplication::focusWidget(); }
  QRect Rect(std::int32_t index) const { return grid->CellRect(Col(index), Row(index)); }
  // The centre of the cell, scrolled into view first.
  QPoint Centre(std::int32_t index) {
    const int row = Row(index);
    // A mouse event needs a point inside the viewport. Scrolling happens just when the row is out
    // of view, so a click on a visible cell leaves the top row alone.
    if (row < grid->TopRow() || row >= grid->TopRow() + grid->VisibleRowCount()) grid->SetTopRow(row);
    return Rect(index).center();
  }

  // Gestures as a user makes them. Shift counts for the grid once its key
  // went down there.
  void Click(std::int32_t index) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Centre(index)); }
  // The two events differ in their modifiers: the press does not yet report Shift, the release
  // still does, as each carries the state from before the key moved.
  void ShiftDown() { SendKey(QEvent::KeyPress, Qt::Key_Shift, {}); }
  void ShiftUp() { SendKey(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier); }
  // The modifier on the mouse event is not enough for the grid, so the Shift key goes down and up
  // around the click.
  void ShiftClick(std::int32_t index) {
    ShiftDown();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, Centre(index));
    ShiftUp();
  }
  void Press(std::int32_t index) { QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, Centre(index)); }
  // Released over the current cell, not the one pressed: after Press(20) and Right the button
  // comes up over 21. Nothing is scrolled here, so the current cell must be in view.
  void Release() { QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, Rect(Current()).center()); }
  // A key pressed and released; with a modifier, its key goes down first.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(Focused(), key, mods); }
  // Focused() is evaluated once per call. In Type("12") on a closed cell both digits are sent to
  // the grid, although the first one opens the editor; a later Type call goes to the widget that
  // has focus by then.
  void Type(const char* text) { QTest::keyClicks(Focused(), text); }
  // The delta is in Qt's angle units, where 120 is one notch and a negative value turns the wheel
  // down. The pixel delta stays empty, as with a plain mouse wheel.
  void Wheel(int delta, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = {}) {
    const QPointF pos = Rect(Current()).center();
    QWheelEvent ev(pos, grid->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), buttons, mods,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &ev);
  }
  // Sends one half of a keystroke. Key always sends press and release together, so gestures that
  // depend on a key staying down need this instead.
  void SendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods) {
    QKeyEvent ev(type, key, mods);
    QApplication::sendEvent(Focused(), &ev);
  }

  // The index must lie inside Buffer, at most 0x100000, even though the last row of a full grid
  // has cells with higher indexes.
  std::uint8_t Byte(std::int32_t index) const { return w->Document.Buffer()[static_cast<std::size_t>(index)]; }
  void SetByte(std::int32_t index, std::uint8_t value) { StoreByte(*w, static_cast<std::size_t>(index), value); }
  std::string BytePanel() const { return w->sb2->PanelText(1).toStdString(); }
  std::string AddressPanel() const { return w->sb2->PanelText(2).toStdString(); }
  std::string SelectionPanel() const { return w->sb3->PanelText(0).toStdString(); }
  std::string Editor() const { return grid->InplaceEditor()->text().toStdString(); }

  // What the grid paints now, through its own paint event.
  Painting Painted() const {
    // The recorder has the viewport's size, so positions in the painting can be compared directly
    // with the rectangles from CellRect.
    PaintRecorder recorder(grid->viewport()->size());
    grid->viewport()->render(&recorder);
    return recorder.Result;
  }
  // CellRect follows the present scroll position, so the grid must not be scrolled between
  // Painted() and this call. An empty result means that no text was painted in that cell.
  std::vector<std::string> TextsOf(const Painting& painted, int col, int row) const {
    std::vector<std::string> texts;
    for (const PaintedText& t : painted.TextsIn(grid->CellRect(col, row))) texts.push_back(t.Text.toStdString());
    return texts;
  }

  WindowUnderTest app;
  // Points to the window that app opened, and grid to a member of it; neither is deleted here.
  TfrmMain* w = nullptr;
  TDrawGrid* grid = nullptr;
};

struct GestureCase {
  const char* name;
  std::int32_t first;          // the cell clicked first
  std::function<void()> then;  // the gestures after that click
  // Both ends are inclusive and selStart is the lower one, whichever direction the selection was
  // made in.
  std::int32_t selStart, selEnd;
  // Not always an end of the selection: the wheel, or a move onto a cell without a byte, takes the
  // current cell away from it.
  std::int32_t current;
  bool panelsShown;  // byte and address panels show the current cell
};

TEST_F(HexGrid, GesturesMoveTheSelectionAndRefreshTheStatusLine) {
  // Stepping by 7 modulo 256 gives different values to any two cells less than 256 apart, so a
  // panel showing the wrong neighbour is noticed. Cell 20 gets 20 * 7 + 3 = 143, which is 8F.
  for (std::int32_t i = 0; i < 512; ++i) SetByte(i, static_cast<std::uint8_t>(i * 7 + 3));
  const auto shift = Qt::ShiftModifier;
  const GestureCase cases[] = {
      {"click", 20, [] {}, 20, 20, 20, true},
      {"shift+click before the anchor swaps the ends", 20, [&] { ShiftClick(10); }, 10, 20, 10, true},
      {"shift+click after the anchor", 20, [&] { ShiftClick(30); }, 20, 30, 30, true},
      {"after the swap the lower end stays put", 20,
       [&] {
         // The first click gives 10 to 20. From then on 10 is the fixed end, so the last click
         // yields 10 to 15; had 20 stayed the anchor, it would be 15 to 20.
         ShiftClick(10);
         ShiftClick(30);
         ShiftClick(15);
       },
       10, 15, 15, true},
      {"a click after shift+click starts anew", 20,
       [&] {
         ShiftClick(30);
         Click(25);
       },
       25, 25, 25, true},
      {"Right", 20, [&] { Key(Qt::Key_Right); }, 21, 21, 21, true},
      {"Shift+Right twice", 20,
       [&] {
         Key(Qt::Key_Right, shift);
         Key(Qt::Key_Right, shift);
       },
       20, 22, 22, true},
      {"Down", 20, [&] { Key(Qt::Key_Down); }, 36, 36, 36, true},
      {"Shift+Up", 40, [&] { Key(Qt::Key_Up, shift); }, 24, 40, 24, true},
      {"Page Down", 20, [&] { Key(Qt::Key_PageDown); }, 100, 100, 100, true},
      {"Shift+Page Down", 20, [&] { Key(Qt::Key_PageDown, shift); }, 20, 100, 100, true},
      {"Home", 20, [&] { Key(Qt::Key_Home); }, 16, 16, 16, true},
      {"Shift+End", 20, [&] { Key(Qt::Key_End, shift); }, 20, 31, 31, true},
      {"Shift+Ctrl+Home", 20, [&] { Key(Qt::Key_Home, shift | Qt::ControlModifier); }, 0, 20, 0, true},
      {"Ctrl+End onto the empty last row", 20, [&] { Key(Qt::Key_End, Qt::ControlModifier); }, 20, 20, 527, false},
      {"Shift+Down while the editor is open", 20,
       [&] {
         // F2 opens the editor, so the Down key arrives while a cell is being edited. It must
         // still close the editor and extend the selection by one row, 20 + 16 = 36.
         Key(Qt::Key_F2);
         Key(Qt::Key_Down, shift);
       },
       20, 36, 36, true},
      {"an arrow while the button is held", 19,
       [&] {
         // The case starts at 19 because a press on the cell that is already current would open
         // the editor. With the button held, the arrow extends from 20 to 21 instead of starting a
         // new selection there.
         Press(20);
         Key(Qt::Key_Right);
         Release();
       },
       20, 21, 21, true},
      {"an arrow's key-up ends Shift for the grid while Shift is still down", 20,
       [&] {
         // The last click carries the Shift modifier but still selects 40 alone. The grid goes by
         // ShiftHeld, which the key-up of the arrow has cleared, and not by the modifiers of the
         // mouse event.
         ShiftDown();
         SendKey(QEvent::KeyPress, Qt::Key_Right, shift);
         SendKey(QEvent::KeyRelease, Qt::Key_Right, shift);
         QTest::mouseClick(grid->viewport(), Qt::LeftButton, shift, Centre(40));
         ShiftUp();
       },
       40, 40, 40, true},
      {"wheel down", 20, [&] { Wheel(-120); }, 20, 20, 36, true},
      {"wheel up", 36, [&] { Wheel(120); }, 36, 36, 20, true},
      {"three notches with the button held", 19,
       [&] {
         // Each notch moves the current cell one row, so three reach 20 + 3 * 16 = 68. With the
         // button held the selection follows; in the plain wheel cases above it stays where it
         // was.
         Press(20);
         for (int notch = 0; notch < 3; ++notch) Wheel(-120, Qt::LeftButton);
         Release();
       },
       20, 68, 68, true},
      {"wheel while Shift is held", 20,
       [&] {
         ShiftDown();
         Wheel(-120, {}, shift);
         ShiftUp();
       },
       20, 36, 36, true},
      {"wheel down on the last row, then a click keeps the selection", 20,
       [&] {
         // 515 is in row 32, the last one, so the wheel cannot move the cell. The notch is
         // remembered all the same: the click on 100 is taken for the wheel's move, which changes
         // the current cell but not the selection.
         Click(515);
         Wheel(-120);
         Click(100);
       },
       20, 20, 100, true},
      {"wheel up on the first row, then a click keeps the selection", 5,
       [&] {
         // The same at the other end: from row 0 the wheel has nowhere to go, and the click on 7
         // leaves the selection at 5.
         Wheel(120);
         Click(7);
       },
       5, 5, 7, true},
      {"click after the last byte", 20, [&] { Click(515); }, 20, 20, 515, false},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one window, so each has to start from the same state. Reset leaves cell 0
    // current and no case clicks 0 first; the first click is thus a move and does not open the
    // editor.
    Reset();
    Click(c.first);
    c.then();
    const EditorState& s = w->State;
    EXPECT_EQ(s.SelStart, c.selStart);
    EXPECT_EQ(s.SelEnd, c.selEnd);
    EXPECT_EQ(Current(), c.current);
    EXPECT_EQ(BytePanel(), c.panelsShown ? BytePanelText(Byte(c.current)) : "");
    EXPECT_EQ(AddressPanel(), c.panelsShown ? AddressPanelText(c.current) : "");
    // The expected text comes from the same function as the panel's, so this checks the range and
    // the refresh. The wording and the CRC values are checked against literals in the next test.
    EXPECT_EQ(SelectionPanel(), SelectionPanelText(w->Document.Buffer(), c.selStart, c.selEnd));
    // Gestures that press a key or button also release it, so a flag still set here would leak
    // into later moves.
    EXPECT_FALSE(s.ShiftHeld);
    EXPECT_FALSE(s.MouseHeld);
    EXPECT_FALSE(grid->EditorMode());
  }
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

TEST_F(HexGrid, StatusTextsOfTheExamples) {
  // Offset 26 is 1A, and A5 is 165 or 10100101. The second byte, 05, shows that the binary and hex
  // forms are padded with zeros while the decimal one is not.
  SetByte(26, 0xA5);
  Click(26);
  EXPECT_EQ(BytePanel(), "Byte (bin, hex, dec):   10100101   A5   165   ");
  EXPECT_EQ(AddressPanel(), "Adress (hex, dec):   00001A   26");
  SetByte(40, 0x05);
  Click(40);
  EXPECT_EQ(BytePanel(), "Byte (bin, hex, dec):   00000101   05   5   ");

  // Offsets 30 to 38 receive the characters 1 to 9, the usual check string for CRCs, so both
  // results can be compared with published check values. The length is 38 - 30 + 1 = 9.
  for (int k = 0; k < 9; ++k) SetByte(30 + k, static_cast<std::uint8_t>('1' + k));
  Click(30);
  ShiftClick(38);
  EXPECT_EQ(SelectionPanel(), "Selection length (dec): 9     CRC16[0x8408] (hex): 2189     CRC16[0x8005] (hex): FEE8");
  // A CRC that starts at zero stays zero over a zero byte; any other start value would show here.
  SetByte(50, 0x00);
  Click(50);
  EXPECT_EQ(SelectionPanel(), "Selection length (dec): 1     CRC16[0x8408] (hex): 0000     CRC16[0x8005] (hex): 0000");
  SetByte(51, 0xFF);
  Click(51);
  EXPECT_EQ(SelectionPanel(), "Selection length (dec): 1     CRC16[0x8408] (hex): 0F78     CRC16[0x8005] (hex): 0202");

  Show(kWhole);
  Click(0x100000);
  EXPECT_EQ(AddressPanel(), "Adress (hex, dec):   100000   1048576");
  // Selects from the last byte back to the first, so the length is 0x100000 - 0 + 1, the largest
  // there is.
  ShiftClick(0);
  EXPECT_EQ(w->State.SelEnd - w->State.SelStart + 1, kWhole);
  EXPECT_EQ(SelectionPanel(), SelectionPanelText(w->Document.Buffer(), 0, kWhole - 1));
}

// The handler repaints every visible cell before it returns; a move onto a
// cell without a byte repaints nothing.
TEST_F(HexGrid, AnAcceptedMoveRepaintsTheWholeGridAtOnce) {
  int painted = 0;
  // The initialiser copies the old handler before the assignment replaces it, so the wrapper can
  // count a cell and still have it drawn.
  grid->OnDrawCell = [&, draw = grid->OnDrawCell](int c, int r, const QRect& rect, QPainter& p) {
    ++painted;
    draw(c, r, rect, p);
  };
  grid->FocusCell(5, 1);
  // No event loop runs between the move and this check, so only cells drawn inside FocusCell are
  // counted. One cell fewer than the visible ones is accepted.
  EXPECT_GE(painted, grid->VisibleRowCount() * grid->ColCount() - 1);
  painted = 0;
  // Column 5 of row 32 is index 516, past the last byte at 511.
  grid->FocusCell(5, 32);
  EXPECT_EQ(painted, 0);
}

TEST_F(HexGrid, TypingAThenBStores0AThenABAndTheCellShowsIt) {
  Click(100);
  // The byte is stored on each keystroke, not when the editor closes: the text "a" converts to 0A,
  // then "ab" to AB.
  Type("a");
  EXPECT_EQ(Byte(100), 0x0A);
  Type("b");
  EXPECT_EQ(Byte(100), 0xAB);
  Key(Qt::Key_Return);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(Byte(100), 0xAB);
  EXPECT_EQ(TextsOf(Painted(), Col(100), Row(100)), std::vector<std::string>{"AB"});
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

struct TypingCase {
  const char* name;
  std::function<void()> act;
  std::string editor;  // the editor's text afterwards
  // The byte at offset 100 afterwards. It is preset to 3C, so 3C means that nothing was stored.
  std::uint8_t byte;
};

TEST_F(HexGrid, TheKeyFilterLetsInAtMostTwoHexDigits) {
  const TypingCase cases[] = {
      {"G", [&] { Type("G"); }, "", 0x3C},
      {"space", [&] { Type(" "); }, "", 0x3C},
      {"minus", [&] { Type("-"); }, "", 0x3C},
      {"x", [&] { Type("x"); }, "", 0x3C},
      {"upper and lower case digits", [&] { Type("eF"); }, "eF", 0xEF},
      {"a third digit", [&] { Type("123"); }, "12", 0x12},
      {"a third digit after a refused character", [&] { Type("1g2g3"); }, "12", 0x12},
      {"after deleting one, another digit",
       [&] {
         // The text runs through "1", "12", "1" and "19". Backspace must free a place in the
         // length count, or the 9 would be refused as a third digit.
         Type("12");
         Key(Qt::Key_Backspace);
         Type("9");
       },
       "19", 0x19},
      {"deleting back to empty keeps the last value",
       [&] {
         // The first Backspace leaves "7", which is stored as 07. The second leaves an empty text,
         // which has no value to store, so 07 remains.
         Type("7f");
         Key(Qt::Key_Backspace);
         Key(Qt::Key_Backspace);
       },
       "", 0x07},
      {"Escape leaves the byte as typed",
       [&] {
         // Escape neither restores 3C nor closes the editor; the checks below expect it still open
         // with its text.
         Type("5");
         Key(Qt::Key_Escape);
       },
       "5", 0x05},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    SetByte(100, 0x3C);
    Click(100);
    c.act();
    // Holds for the refused characters too: they open the editor but leave its text empty.
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(Editor(), c.editor);
    EXPECT_EQ(Byte(100), c.byte);
    // EditLen has to agree with the editor's text after refused and deleted characters as well,
    // since it decides whether another digit fits.
    EXPECT_EQ(w->State.EditLen, static_cast<std::int32_t>(c.editor.size()));
  }
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

TEST_F(HexGrid, EnterF2OrAClickOnTheCurrentCellOpenTheEditorEmpty) {
  const struct {
    const char* name;
    std::function<void()> open;
  } cases[] = {
      {"Enter", [&] { Key(Qt::Key_Return); }},
      {"F2", [&] { Key(Qt::Key_F2); }},
      {"click on the current cell", [&] { Click(100); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    SetByte(100, 0x3C);
    // This click just moves to the cell. In the last case the click that follows hits the current
    // cell, and that one opens the editor.
    Click(100);
    c.open();
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(Editor(), "");
    EXPECT_EQ(AddressPanel(), AddressPanelText(100));  // no cell change
    // Leaving the editor with nothing typed must keep the old byte instead of storing a zero.
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(Byte(100), 0x3C);
  }
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

TEST_F(HexGrid, AnEditInsideTheParameterBlockShowsInItsControlAtOnce) {
  // The control shows a 16-bit value with the low byte first. Typing into offset 11 changes that
  // low byte, and since offset 12 is 00 the control shows the typed value itself.
  ASSERT_EQ(w->edSubThrottleDiap->text(), "50");  // offsets 11 and 12: 32 00
  Click(11);
  Type("0");
  EXPECT_EQ(w->edSubThrottleDiap->text(), "0");
  Type("5");
  EXPECT_EQ(w->edSubThrottleDiap->text(), "5");
  Key(Qt::Key_Return);
  // The block starts at offset 10, so the edited byte is the second one.
  EXPECT_EQ(BlockText(*w), "01 05 00 4B 00 82 06 00 00 FF 10 06 00");
  // Refilling the controls is no change of a setting: the selection stays.
  EXPECT_EQ(w->State.SelStart, 11);
  EXPECT_EQ(w->State.SelEnd, 11);
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

TEST_F(HexGrid, AnEditBelowTheImagesLowestAddressLowersIt) {
  TakeImage(*w, 0x100, 0x1FF);  // as read from a file whose data starts at 0x100
  const Tihr& image = *w->Document.HexImage();
  // The cell lies below the image's data but within the 512 bytes shown, so it can be edited. The
  // lowest address must come down to it, or the new byte would lie outside the image's range.
  Click(0x20);
  Type("1");
  EXPECT_EQ(image.MinAddr, 0x20u);
  // 0x40 is already inside the range 0x20 to 0x1FF, so an edit there moves neither end.
  Click(0x40);
  Type("2");
  EXPECT_EQ(image.MinAddr, 0x20u);
  Click(0x180);
  Type("3");
  EXPECT_EQ(image.MinAddr, 0x20u);
  EXPECT_EQ(image.MaxAddr, 0x1FFu);

  // Closes the editor still open on 0x180 before the image is replaced.
  Key(Qt::Key_Return);
  TakeImage(*w, 0x1FF, 0x1FF);  // data in the last byte alone
  Click(0x1F0);
  Type("4");
  EXPECT_EQ(w->Document.HexImage()->MinAddr, 0x1F0u);
  EXPECT_EQ(w->Document.HexImage()->MaxAddr, 0x1FFu);
}

TEST_F(HexGrid, DigitsTypedAfterTheLastByteAreStoredButNotShown) {
  Click(515);
  Type("7");
  Key(Qt::Key_Return);
  // Buffer reaches beyond Total(), so the byte has a place at 515, but the grid paints bytes below
  // Total() only.
  EXPECT_EQ(Byte(515), 0x07);
  EXPECT_EQ(w->Document.Total(), 512);
  EXPECT_TRUE(TextsOf(Painted(), Col(515), Row(515)).empty());
}

// The last row of a grid of 0x100000 bytes or more has cells beyond Buffer:
// an edit there is dropped without a word.
TEST_F(HexGrid, AnEditOfACellBeyondTheBufferIsDropped) {
  // The last row then covers 0x100000 to 0x10000F, and only its first cell has a byte in Buffer.
  Show(kWhole);
  SetByte(0x100000, 0x11);
  TakeImage(*w, kImageLast, kImageLast);
  Click(0x100000);
  Type("5");
  Key(Qt::Key_Return);
  EXPECT_EQ(Byte(0x100000), 0x05);
  EXPECT_EQ(w->Document.HexImage()->MinAddr, 0x100000u);

  const std::string block = BlockText(*w);
  // Sets the lowest address to the last byte again, so that an edit wrongly taken into account
  // would have something to change.
  TakeImage(*w, kImageLast, kImageLast);
  // The first and the last cell without a place in Buffer. The editor opens and counts digits
  // there as usual; just the storing is left out.
  for (std::int32_t index : {0x100001, 0x10000F}) {
    Click(index);
    Type("6");
    EXPECT_EQ(w->State.EditLen, 1);
    Type("7");
    EXPECT_EQ(Editor(), "67");
    Key(Qt::Key_Return);
  }
  EXPECT_EQ(Byte(0x100000), 0x05);
  EXPECT_EQ(BlockText(*w), block);
  EXPECT_EQ(w->Document.HexImage()->MinAddr, kImageLast);
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

// Offset 20 is a BCD byte: 0A cannot be shown in its control. The byte is
// stored all the same, so it must not be left out of the next save.
TEST_F(HexGrid, WhenTheControlsCannotBeRefilledTheByteStaysForTheSaveAndOneErrorIsShown) {
  // With the data starting at 0x100, the lowest address falling to 20 proves that the edit was
  // recorded although the controls could not follow.
  TakeImage(*w, 0x100, 0x1FF);
  Click(20);
  Type("a");
  EXPECT_EQ(Byte(20), 0x0A);
  EXPECT_EQ(w->Document.HexImage()->MinAddr, 20u);
  EXPECT_EQ(w->edICPBaseSet->text(), "") << "no value the byte does not hold";
  Key(Qt::Key_Return);
  // Counted after Return, so typing the digit and leaving the cell together may give one box at
  // most.
  ASSERT_EQ(app.Boxes.Shown.size(), 1u) << app.ShownTexts();
  EXPECT_EQ(app.Boxes.Shown[0].OwnText(), "'0A' is not a valid integer value.");
  EXPECT_EQ(app.Boxes.Shown[0].Icon, MsgIcon::Error);
  EXPECT_EQ(app.Boxes.Shown[0].Title.toStdString(), kApplicationTitle);
  // The guard flag has to be cleared on the failing path too, not just after a complete refill.
  EXPECT_FALSE(w->State.Updating);

  // The next edit that converts refills the controls.
  Type("09");
  // The digits pass through 00 and 09, both valid BCD, so neither raises a second box.
  EXPECT_EQ(w->edICPBaseSet->text(), "9");
  EXPECT_EQ(w->Document.HexImage()->MinAddr, 20u);
  EXPECT_EQ(app.Boxes.Shown.size(), 1u) << app.ShownTexts();
}

TEST_F(HexGrid, PastedTextThatDoesNotConvertIsRefusedWithTheErrorBox) {
  SetByte(15, 0x82);
  TakeImage(*w, 0x100, 0x1FF);
  const std::string block = BlockText(*w);
  Click(15);
  Key(Qt::Key_F2);
  // Pasting goes past the key filter, so text that is not hexadecimal can reach the editor and has
  // to be caught at the conversion.
  QApplication::clipboard()->setText(QStringLiteral("zz"));
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Editor(), "zz");
  EXPECT_EQ(w->State.EditLen, 2);
  Key(Qt::Key_Return);
  // The cell's text is converted with a leading $, the Pascal mark for hexadecimal, which is why
  // it appears in the message.
  EXPECT_EQ(app.ShownTexts(), "'$zz' is not a valid integer value.");
  EXPECT_EQ(Byte(15), 0x82);
  EXPECT_EQ(BlockText(*w), block);
  // A refused text stores nothing, so the lowest address must not come down to 15 either.
  EXPECT_EQ(w->Document.HexImage()->MinAddr, 0x100u);

  // Pasted digits that convert store the lowest 8 bits.
  app.Boxes.Shown.clear();
  Click(100);
  Key(Qt::Key_F2);
  // The limit of two digits applies to typing, not to pasting. 0x1A5 is 421, and its lowest 8 bits
  // are A5.
  QApplication::clipboard()->setText(QStringLiteral("1a5"));
  Key(Qt::Key_V, Qt::ControlModifier);
  Key(Qt::Key_Return);
  EXPECT_EQ(Byte(100), 0xA5);
  EXPECT_EQ(w->Document.HexImage()->MinAddr, 100u);
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

struct SizeCase {
  std::int32_t total;
  // Total / 16 + 1: 512 bytes give 33 rows, so a multiple of 16 ends with a row that has an
  // address but no bytes. One byte gives 1 row.
  int rows;
  const char* lastLabel;
  int bytesInLastRow;
};

TEST_F(HexGrid, RowCountAndLastRowFollowTotal) {
  const SizeCase cases[] = {
      {512, 33, "000200", 0},
      {1, 1, "000000", 1},
      {kWhole, 0x10001, "100000", 1},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.total);
    // Marks the last byte of the size under test. With 512 it sits at 511 in row 31, so the last
    // row must still be empty.
    SetByte(c.total - 1, 0x5A);
    Show(c.total);
    EXPECT_EQ(grid->RowCount(), c.rows);
    const int last = c.rows - 1;
    // The row has to be in view, because painting covers the visible rows alone.
    grid->SetTopRow(last);
    const Painting painted = Painted();
    EXPECT_EQ(TextsOf(painted, 0, last), std::vector<std::string>{c.lastLabel});
    for (int col = 1; col <= 16; ++col) {
      SCOPED_TRACE(col);
      const std::vector<std::string> expected =
          col <= c.bytesInLastRow ? std::vector<std::string>{"5A"} : std::vector<std::string>{};
      EXPECT_EQ(TextsOf(painted, col, last), expected);
    }
  }
}

// Addresses sit one space in, bytes centred, both centred vertically; the
// selection shows highlight text on the highlight colour.
TEST_F(HexGrid, CellsArePaintedWhereAndHowTheLayoutPutsThem) {
  SetByte(20, 0x4E);
  SetByte(21, 0x4F);
  TakeImage(*w, 0, 511);  // as read: the bytes are not marked changed
  Click(20);
  grid->clearFocus();  // no focus frame
  const Painting painted = Painted();
  const QFontMetrics metrics(grid->font());
  const QPalette& pal = grid->palette();

  const QRect address = grid->CellRect(0, 1);
  const std::vector<PaintedText> label = painted.TextsIn(address);
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(label[0].Text, "000010");
  EXPECT_EQ(label[0].Baseline.x(), address.left() + metrics.horizontalAdvance(' '));
  // The two halves are rounded down separately. For a cell 18 high and a font 15 high the offset
  // is 9 - 7 = 2, whereas half the difference would give 1.
  EXPECT_EQ(label[0].Baseline.y(), address.top() + address.height() / 2 - metrics.height() / 2 + metrics.ascent());
  EXPECT_EQ(label[0].Pen, grid->FontColor());
  EXPECT_EQ(label[0].Background, grid->FixedColor());

  // Byte 20 is selected and byte 21 is not, so the pair covers both colour schemes.
  const struct {
    std::int32_t index;
    const char* text;
    QColor pen, background;
  } bytes[] = {
      {20, "4E", pal.color(QPalette::HighlightedText), pal.color(QPalette::Highlight)},
      {21, "4F", pal.color(QPalette::Text), pal.color(QPalette::Base)},
  };
  for (const auto& b : bytes) {
    SCOPED_TRACE(b.text);
    const QRect cell = Rect(b.index);
    const std::vector<PaintedText> texts = painted.TextsIn(cell);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, b.text);
    EXPECT_EQ(texts[0].Baseline.x(), cell.left() + cell.width() / 2 - metrics.horizontalAdvance(b.text) / 2);
    EXPECT_EQ(texts[0].Baseline.y(), cell.top() + cell.height() / 2 - metrics.height() / 2 + metrics.ascent());
    EXPECT_EQ(texts[0].Pen, b.pen);
    EXPECT_EQ(texts[0].Background, b.background);
  }
}

TEST_F(HexGrid, TheSelectionIsHighlighted) {
  Click(20);
  ShiftClick(22);
  grid->clearFocus();
  const QImage image = grid->viewport()->grab().toImage();
  const QPalette& pal = grid->palette();
  // Starts two cells before the selection and ends two after it, so a highlight that is one cell
  // too wide is found on either side.
  for (std::int32_t index = 18; index <= 24; ++index) {
    SCOPED_TRACE(index);
    const bool selected = index >= 20 && index <= 22;
    const QColor expected = pal.color(selected ? QPalette::Highlight : QPalette::Base);
    // Sampled one pixel in from two opposite corners, away from the centred text, so the pixel
    // shows the background.
    EXPECT_EQ(image.pixelColor(Rect(index).topLeft() + QPoint(1, 1)), expected);
    EXPECT_EQ(image.pixelColor(Rect(index).bottomRight() - QPoint(1, 1)), expected);
  }
  EXPECT_EQ(image.pixelColor(grid->CellRect(0, 1).topLeft() + QPoint(1, 1)), grid->FixedColor());
}

}  // namespace

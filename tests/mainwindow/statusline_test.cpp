// SPDX-License-Identifier: GPL-3.0-or-later
// The status line after steps that write bytes: the byte panel and the
// selection panel describe the bytes as they are after each typed digit,
// undo, redo and change of a setting, and panels that show no cell stay so.
#include <QAction>
#include <functional>

#include "mainwindow/safeguards_fixture.h"
#include "widgets/statusbar.h"

namespace {

using StatusLine = Safeguarded;

// The byte and selection panels, as shown and as the bytes now make them.
std::string Shown(const TfrmMain& w) {
  return w.sb2->PanelText(1).toStdString() + " | " + w.sb3->PanelText(0).toStdString();
}
std::string Composed(const TfrmMain& w) {
  const std::uint8_t* buffer = w.Document.Buffer();
  return BytePanelText(buffer[calc_sel(w.dg1->Col(), w.dg1->Row())]) + " | " +
         SelectionPanelText(buffer, w.State.SelStart, w.State.SelEnd);
}

TEST_F(StatusLine, DescribesTheBytesAfterEachStepThatWritesThem) {
  Read();
  // Offsets 16..22 selected, the current cell 22: the pulses' hundredths.
  w->dg1->setFocus();
  w->dg1->FocusCell(16 % 16 + 1, 16 / 16);
  QTest::keyPress(w->dg1, Qt::Key_Shift, Qt::ShiftModifier);
  for (int k = 0; k < 6; ++k) QTest::keyClick(w->dg1, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyRelease(w->dg1, Qt::Key_Shift);
  ASSERT_EQ(w->State.SelStart, 16);
  ASSERT_EQ(w->State.SelEnd, 22);
  ASSERT_EQ(Shown(*w), Composed(*w));
  const std::string before = Shown(*w);

  const struct {
    const char* Step;
    std::function<void()> Act;
  } steps[] = {
      {"the first digit typed", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_4); }},
      {"the second digit typed", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_5); }},
      {"the cell closed with Enter", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
      {"undo", [this] { Undo(); }},
      {"redo", [this] { Redo(); }},
      {"the pulses typed and left", [this] { TypeIntoControl(w->edSS, "7"); }},
      {"undo of the pulses", [this] { Undo(); }},
  };
  for (const auto& s : steps) {
    s.Act();
    EXPECT_EQ(Shown(*w), Composed(*w)) << s.Step;
  }
  EXPECT_NE(Shown(*w), before) << "the steps changed byte 22";
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

TEST_F(StatusLine, PanelsThatShowNoCellStaySo) {
  Read();
  // After a read the panels are empty until a cell is taken.
  TypeIntoControl(w->edSpeedUserDefined, "80");
  Undo();
  EXPECT_EQ(Shown(*w), " | ");

  // A failed read names itself in the selection panel until a cell is taken.
  w->dg1->setFocus();
  w->dg1->FocusCell(16 % 16 + 1, 16 / 16);
  WriteFile(Path("bad.hex"), ":0100000041FF\r\n");
  dialogs.OpenAnswers.push_back(Path("bad.hex"));
  w->btReadFromFile->click();
  ASSERT_EQ(Shown(*w), std::string(" | ") + kReadErrorText);
  w->dg1->setFocus();
  QTest::keyClicks(w->dg1, "07");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(Byte(16), 0x07);
  Undo();
  EXPECT_EQ(Shown(*w), std::string(" | ") + kReadErrorText);
}

}  // namespace

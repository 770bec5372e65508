// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter controls and the block kept in step through the real
// widgets: a user's edits rewrite offsets 10..22, a fill from the block
// shows them, under both decimal separators.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <functional>

#include "mainwindow/window_fixture.h"
#include "params/conversions.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"

namespace {

class ParamControlsTest : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override { ASSERT_NO_THROW(w = &app.Open()); }

  // "12,34" with the separator under test.
  QString Decimal(const char* text) const { return QString::fromUtf8(text).replace(',', QChar(GetParam())); }

  // Chooses a table entry as the user does, with the arrow keys.
  void ChooseTable(int index) {
    TComboBox* combo = w->cbCurrentTableSet;
    combo->setFocus();
    while (combo->ItemIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->ItemIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
  }
  void SetTicked(bool ticked) {
    if (w->cbAproxOnOff->isChecked() != ticked) QTest::mouseClick(w->cbAproxOnOff, Qt::LeftButton);
  }

  WindowUnderTest app{GetParam()};
  TfrmMain* w = nullptr;
};

TEST_P(ParamControlsTest, UserEditsRewriteTheWholeBlock) {
  struct Case {
    int Table;
    const char *Sub, *Add, *Speed, *Corr;
    bool Ticked;
    const char *Base, *SS;
    const char* Block;
  } cases[] = {
      {2, "254", "0", "180", "-25", false, "50", "12,34", "02 FE 00 00 00 88 13 E7 FF 00 50 12 34"},
      {0, "0", "254", "25", "-50", true, "1", "1,00", "00 00 00 FE 00 B6 02 CE FF FF 01 01 00"},
      {1, "50", "75", "80", "0", true, "10", "6,05", "01 32 00 4B 00 AE 08 00 00 FF 10 06 05"},
      {1, "-", "1,5", "x", "", true, "7", "6,", "01 00 00 00 00 00 00 00 00 FF 07 06 00"},
      {1, "50", "75", "60", "0", true, "abc", ",", "01 32 00 4B 00 82 06 00 00 FF 01 00 00"},
      {1, "50", "75", "60", "0", true, "10", "", "01 32 00 4B 00 82 06 00 00 FF 10 00 00"},
      {1, "50", "75", "60", "0", true, "10", "abc", "01 32 00 4B 00 82 06 00 00 FF 10 00 00"},
      {1, "50", "75", "60", "0", true, "10", "6,125", "01 32 00 4B 00 82 06 00 00 FF 10 06 12"},
      {1, "50", "75", "60", "0", true, "10", "6,375", "01 32 00 4B 00 82 06 00 00 FF 10 06 38"},
  };
  // The texts are put in as a paste leaves them, without moving the focus:
  // the input rules would refuse several of them as typed and repair them
  // on leaving (params/inputrules_test.cpp).
  for (const Case& c : cases) {
    ChooseTable(c.Table);
    w->edSubThrottleDiap->setText(c.Sub);
    w->edAddThrottleDiap->setText(Decimal(c.Add));
    w->edSpeedUserDefined->setText(c.Speed);
    w->edThrottleShft_Corr->setText(c.Corr);
    SetTicked(c.Ticked);
    w->edICPBaseSet->setText(c.Base);
    w->edSS->setText(Decimal(c.SS));
    EXPECT_EQ(BlockText(*w), c.Block) << c.Block;
  }
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

TEST_P(ParamControlsTest, EveryChangeCollapsesTheSelectionAndRepaints) {
  struct Step {
    const char* What;
    std::function<void()> Do;
  } steps[] = {
      {"table", [&] { ChooseTable(2); }},
      {"spin edit arrow", [&] { QTest::mouseClick(w->edSpeedUserDefined->UpButton(), Qt::LeftButton); }},
      {"check box", [&] { SetTicked(false); }},
      {"edSS", [&] { TypeOver(w->edSS, Decimal("7,5")); }},
      {"udSS arrow", [&] { QTest::mouseClick(w->udSS->DownButton(), Qt::LeftButton); }},
  };
  for (const Step& s : steps) {
    for (std::size_t i = kBlockFirst; i <= kBlockLast; ++i) StoreByte(*w, i, 0x77);
    TakeImage(*w, 0, 39);
    const std::string before = BlockText(*w);
    w->dg1->SetRowCount(1);
    w->State.SelStart = 5;
    w->State.SelEnd = 9;
    w->State.ShiftHeld = true;
    s.Do();
    EXPECT_EQ(w->State.SelStart, 0) << s.What;
    EXPECT_EQ(w->State.SelEnd, 0) << s.What;
    EXPECT_FALSE(w->State.ShiftHeld) << s.What;
    EXPECT_EQ(w->dg1->RowCount(), 3) << s.What;
    EXPECT_NE(BlockText(*w), before) << s.What;
  }
}

// Each edit repaints the grid once, however many of its rows, marks and
// panels changed with it.
TEST_P(ParamControlsTest, EachEditPaintsTheGridOnce) {
  struct Paints final : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      Count += event->type() == QEvent::Paint;
      return false;
    }
  } paints;
  ASSERT_TRUE(w->isVisible());
  w->dg1->viewport()->installEventFilter(&paints);
  const struct {
    const char* What;
    std::function<void()> Do;
  } steps[] = {
      {"speed text", [&] { w->edSpeedUserDefined->setText("61"); }},
      {"spin edit arrow", [&] { QTest::mouseClick(w->edSpeedUserDefined->UpButton(), Qt::LeftButton); }},
      {"check box", [&] { SetTicked(!w->cbAproxOnOff->isChecked()); }},
      {"edSS", [&] { w->edSS->setText(Decimal("7,5")); }},
      {"a byte of the block", [&] { w->dg1SetEditText(w->dg1, 0x0F % 16 + 1, 0, "5"); }},
      {"a byte elsewhere", [&] { w->dg1SetEditText(w->dg1, 0x41 % 16 + 1, 0x41 / 16, "5"); }},
  };
  for (const auto& step : steps) {
    QApplication::processEvents();
    paints.Count = 0;
    step.Do();
    QApplication::processEvents();
    EXPECT_EQ(paints.Count, 1) << step.What;
  }
  w->dg1->viewport()->removeEventFilter(&paints);
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

TEST_P(ParamControlsTest, EdSSAndItsArrowsFollowEachOther) {
  TypeOver(w->edSS, Decimal("1,05"));
  EXPECT_EQ(w->udSS->Value(), 105);
  TypeOver(w->edSS, Decimal("1,057"));
  EXPECT_EQ(w->udSS->Value(), 105);
  TypeOver(w->edSS, Decimal("99"));
  EXPECT_EQ(w->udSS->Value(), 5000);  // clamped
  EXPECT_EQ(w->edSS->text(), "99");   // and edSS keeps what was typed

  TypeOver(w->edSS, Decimal("6,00"));
  QTest::mouseClick(w->udSS->UpButton(), Qt::LeftButton);
  EXPECT_EQ(w->edSS->text(), Decimal("6,01"));
  EXPECT_EQ(BlockText(*w).substr(33), "06 01");
  for (int i = 0; i < 3; ++i) QTest::mouseClick(w->udSS->DownButton(), Qt::LeftButton);
  EXPECT_EQ(w->edSS->text(), Decimal("5,98"));
  EXPECT_EQ(BlockText(*w).substr(33), "05 98");

  // A text that does not convert leaves the arrows where they were.
  TypeOver(w->edSS, "abc");
  EXPECT_EQ(w->udSS->Value(), 598);
}

TEST_P(ParamControlsTest, FillShowsTheBlockAndWritesNothingBack) {
  struct Case {
    std::uint8_t Block[kBlockSize];
    int Table;
    const char *Sub, *Add, *Speed, *Corr;
    bool Ticked;
    const char *Base, *SS;
    int UdSS;
  } cases[] = {
      {{0x02, 0xFE, 0x00, 0x00, 0x00, 0x88, 0x13, 0xE7, 0xFF, 0x00, 0x50, 0x12, 0x34},
       2,
       "254",
       "0",
       "180",
       "-25",
       false,
       "50",
       "12,34",
       1234},
      {{0x05, 0x2C, 0x01, 0xFF, 0xFF, 0x65, 0x04, 0x00, 0xF0, 0x01, 0x00, 0x06, 0x05},
       -1,
       "300",
       "65535",
       "40",
       "-4096",
       true,
       "0",
       "6,05",
       605},
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x6B, 0x03, 0x00, 0x80, 0x00, 0x99, 0x00, 0x00},
       0,
       "0",
       "0",
       "32",
       "32768",
       false,
       "99",
       "0,00",
       100},
  };
  for (const Case& c : cases) {
    SetBlock(*w, c.Block);
    const std::string before = BlockText(*w);
    ASSERT_NO_THROW(w->DataToControls());
    EXPECT_EQ(w->cbCurrentTableSet->ItemIndex(), c.Table);
    EXPECT_EQ(w->edSubThrottleDiap->text().toStdString(), c.Sub);
    EXPECT_EQ(w->edAddThrottleDiap->text().toStdString(), c.Add);
    EXPECT_EQ(w->edSpeedUserDefined->text().toStdString(), c.Speed);
    EXPECT_EQ(w->edThrottleShft_Corr->text().toStdString(), c.Corr);
    EXPECT_EQ(w->cbAproxOnOff->isChecked(), c.Ticked);
    EXPECT_EQ(w->edICPBaseSet->text().toStdString(), c.Base);
    EXPECT_EQ(w->edSS->text(), Decimal(c.SS));
    EXPECT_EQ(BlockText(*w), before) << "the fill wrote back";
    EXPECT_EQ(w->udSS->Value(), c.UdSS) << "udSS follows the filled edSS";
    EXPECT_FALSE(w->State.Updating);
  }
}

TEST_P(ParamControlsTest, TheNextChangeWritesOnlyTheChangedSetting) {
  // Flag 01, table 05 and base 00 read as ticked, none and 0; a change of
  // another control writes that control's bytes and leaves theirs alone.
  SetBlock(*w, {0x05, 0x32, 0x00, 0x4B, 0x00, 0x82, 0x06, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00});
  w->DataToControls();
  EXPECT_EQ(BlockText(*w), "05 32 00 4B 00 82 06 00 00 01 00 06 00");
  TypeOver(w->edAddThrottleDiap, "76");
  EXPECT_EQ(BlockText(*w), "05 32 00 4C 00 82 06 00 00 01 00 06 00");
  // The control changed writes what it shows.
  QTest::keyClick(w->cbAproxOnOff, Qt::Key_Space);
  QTest::keyClick(w->cbAproxOnOff, Qt::Key_Space);
  EXPECT_EQ(BlockText(*w), "05 32 00 4C 00 82 06 00 00 FF 00 06 00");
}

TEST_P(ParamControlsTest, EverySpeedSurvivesARoundTrip) {
  for (int kmh = 25; kmh <= 180; ++kmh) {
    w->edSpeedUserDefined->setText(QString::number(kmh));
    const std::uint8_t low = w->Document.Buffer()[15], high = w->Document.Buffer()[16];
    w->edSpeedUserDefined->setText("");
    StoreByte(*w, 15, low);
    StoreByte(*w, 16, high);
    w->DataToControls();
    EXPECT_EQ(w->edSpeedUserDefined->text(), QString::number(kmh));
  }
}

TEST_P(ParamControlsTest, AllFFBlockFillsAllButTheMeasurementBaseAndThePulses) {
  TypeOver(w->edICPBaseSet, "20");
  TypeOver(w->edSS, Decimal("7,50"));
  for (std::size_t i = kBlockFirst; i <= kBlockLast; ++i) StoreByte(*w, i, 0xFF);
  RunHandler(w->MessageBoxes(), w, [&] { w->DataToControls(); });

  ASSERT_EQ(app.Boxes.Shown.size(), 1u);
  EXPECT_EQ(app.Boxes.Shown[0].OwnText(), "'FF' is not a valid integer value.");
  EXPECT_EQ(app.Boxes.Shown[0].Icon, MsgIcon::Error);
  EXPECT_EQ(w->cbCurrentTableSet->ItemIndex(), -1);
  EXPECT_EQ(w->cbCurrentTableSet->lineEdit()->text(), "");
  EXPECT_EQ(w->edSubThrottleDiap->text(), "65535");
  EXPECT_EQ(w->edAddThrottleDiap->text(), "65535");
  EXPECT_EQ(w->edSpeedUserDefined->text(), "2359");
  EXPECT_EQ(w->edThrottleShft_Corr->text(), "-1");
  EXPECT_TRUE(w->cbAproxOnOff->isChecked());
  // Not the values of the block before: the fields show none.
  EXPECT_EQ(w->edICPBaseSet->text(), "");
  EXPECT_EQ(w->edSS->text(), "");
  EXPECT_FALSE(w->State.Updating);
  EXPECT_EQ(BlockText(*w), kEmptyBlockText);

  // The window goes on: the next edit writes its own setting. Leaving the
  // empty pulses field, where the focus was, repairs it to 6,00 with its
  // message, as leaving it empty always does.
  TypeOver(w->edICPBaseSet, "21");
  EXPECT_EQ(BlockText(*w), "FF FF FF FF FF FF FF FF FF FF 21 06 00");
  EXPECT_EQ(app.Boxes.Shown.size(), 2u);
}

TEST_P(ParamControlsTest, ABadBCDByteNamesItselfInTheError) {
  struct Case {
    std::size_t Offset;
    std::uint8_t Byte;
    const char* Text;
  } cases[] = {{20, 0x0A, "'0A' is not a valid integer value."},
               {21, 0xA0, "'A0' is not a valid integer value."},
               {22, 0x1F, "'1F' is not a valid integer value."}};
  for (const Case& c : cases) {
    SetBlock(*w, {0x01, 0x32, 0x00, 0x4B, 0x00, 0x82, 0x06, 0x00, 0x00, 0xFF, 0x10, 0x06, 0x00});
    StoreByte(*w, c.Offset, c.Byte);
    try {
      w->DataToControls();
      ADD_FAILURE() << c.Text;
    } catch (const EConvertError& e) {
      // The box's own text, with what it means below it.
      EXPECT_EQ(QString::fromUtf8(e.what()).section(QStringLiteral("\n\n"), 0, 0), c.Text);
    }
    EXPECT_FALSE(w->State.Updating);
  }
}

// An image read from a file that starts above the block (a partial dump)
// still saves the settings the user changed.
TEST_P(ParamControlsTest, AChangedBlockJoinsTheSavedRange) {
  TakeImage(*w, 0x100, 0x1FF);
  QTest::mouseClick(w->edSpeedUserDefined->UpButton(), Qt::LeftButton);
  EXPECT_EQ(w->Document.HexImage()->MinAddr, kBlockFirst);
  EXPECT_EQ(w->Document.HexImage()->MaxAddr, 0x1FFu);

  StoreByte(*w, 4, w->Document.Buffer()[4]);  // a byte typed below the block
  QTest::mouseClick(w->edSpeedUserDefined->UpButton(), Qt::LeftButton);
  EXPECT_EQ(w->Document.HexImage()->MinAddr, 4u) << "a lower start stays";
}

INSTANTIATE_TEST_SUITE_P(Separators, ParamControlsTest, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "Comma" : "Point"; });

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// "Правка → Перейти к смещению…" (Ctrl+G): the offset typed, hexadecimal or
// decimal after "#", selects its byte and scrolls to it; anything else is
// refused with a box and moves nothing.
#include <QAction>
#include <QMenu>

#include "mainwindow/safeguards_fixture.h"
#include "widgets/statusbar.h"

namespace {

class GoToOffset : public Safeguarded {
 public:
  void SetUp() override {
    Safeguarded::SetUp();
    Read();
  }
  // Ctrl+G pressed in `where`, `typed` answered.
  void GoTo(QWidget* where, const QString& typed) {
    app.Boxes.TextAnswers.push_back(typed);
    where->setFocus();
    QTest::keyClick(where, Qt::Key_G, Qt::ControlModifier);
  }
  std::int32_t Current() const { return calc_sel(w->dg1->Col(), w->dg1->Row()); }
  bool RowInView(int row) const {
    return row >= w->dg1->TopRow() && row < w->dg1->TopRow() + w->dg1->VisibleRowCount();
  }
};

TEST_F(GoToOffset, EitherFormSelectsTheByteAndScrollsToIt) {
  ASSERT_TRUE(w->N20->actions().contains(w->N23));
  struct Case {
    const char* Typed;
    std::int32_t Index;
  } cases[] = {
      {"1A", 26}, {"#300", 300}, {" 1ff ", 511}, {"#0", 0}, {"$40", 64}, {"0x1F0", 496}, {"000064", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    app.Boxes.Shown.clear();
    GoTo(w->edSpeedUserDefined, c.Typed);
    EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
    EXPECT_EQ(Current(), c.Index);
    EXPECT_EQ(w->State.SelStart, c.Index);
    EXPECT_EQ(w->State.SelEnd, c.Index);
    EXPECT_TRUE(RowInView(c.Index / 16));
    EXPECT_EQ(QApplication::focusWidget(), w->dg1);
    EXPECT_EQ(w->sb2->PanelText(2).toStdString(), AddressPanelText(c.Index));
    EXPECT_EQ(w->sb3->PanelText(0).toStdString().substr(0, 26), "Selection length (dec): 1 ");
  }
  // The box offers the current cell's address.
  EXPECT_EQ(app.Boxes.AskedTexts.back().Text.toStdString(),
            "Смещение (шестнадцатеричное, или десятичное после #): [0001F0]");
}

TEST_F(GoToOffset, ASelectionGivesWayToTheByteGoneTo) {
  w->dg1->setFocus();
  w->dg1->FocusCell(1, 1);
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  QApplication::sendEvent(w->dg1, &shift);
  QTest::keyClick(w->dg1, Qt::Key_Right, Qt::ShiftModifier);  // the key's release clears Shift
  QApplication::sendEvent(w->dg1, &shift);
  GoTo(w->dg1, "#17");  // the cell it is on already
  EXPECT_EQ(w->State.SelStart, 17);
  EXPECT_EQ(w->State.SelEnd, 17);
  QApplication::sendEvent(w->dg1, &shift);
  GoTo(w->dg1, "#40");  // Shift down in the grid does not extend to it
  EXPECT_EQ(w->State.SelStart, 40);
  EXPECT_EQ(w->State.SelEnd, 40);
}

TEST_F(GoToOffset, AnOffsetOutsideTheImageOrNoneIsRefused) {
  w->dg1->setFocus();
  w->dg1->FocusCell(5, 2);
  const char* const kOutside =
      "Переход не выполнен: смещения \"%1\" в образе нет. Последний байт образа: 0001FF (#511).";
  const char* const kNone =
      "Переход не выполнен: \"%1\" не смещение. Введите шестнадцатеричное число (например, 1A) или десятичное "
      "после # (#26).";
  struct Case {
    const char* Typed;
    const char* Box;
  } cases[] = {
      {"200", kOutside}, {"#512", kOutside}, {"FFFFFFFFFFFFFFFFFFFF", kOutside},
      {"#1A", kNone},    {"zz", kNone},      {"", kNone},
      {"-1", kNone},     {"# 5", kNone},     {"1 2", kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    app.Boxes.Shown.clear();
    GoTo(w->dg1, c.Typed);
    ASSERT_EQ(app.Boxes.Shown.size(), 1u);
    EXPECT_EQ(app.Boxes.Shown[0].Text, QString::fromUtf8(c.Box).arg(QString(c.Typed).trimmed()));
    EXPECT_EQ(Current(), 36);
    EXPECT_EQ(w->State.SelStart, 36);
    EXPECT_EQ(w->State.SelEnd, 36);
  }
  // "Отмена" does nothing.
  app.Boxes.Shown.clear();
  GoTo(w->dg1, QString());
  EXPECT_TRUE(app.Boxes.Shown.empty());
  EXPECT_EQ(Current(), 36);
}

}  // namespace

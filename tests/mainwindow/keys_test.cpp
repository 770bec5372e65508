// SPDX-License-Identifier: GPL-3.0-or-later
// Keys the window itself answers: Escape only while it holds the focus, and
// the menu shortcuts only while their items are enabled.
#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "mainwindow/window_fixture.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"

namespace {

class WindowKeys : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_THROW(w = &app.Open()); }

  WindowUnderTest app;
  TfrmMain* w = nullptr;
};

TEST_F(WindowKeys, EscapeInAControlLeavesTheWindowOpen) {
  for (QWidget* control : std::initializer_list<QWidget*>{
           w->btReadFromFile, w->cbCurrentTableSet, w->edSubThrottleDiap, w->cbAproxOnOff, w->edICPBaseSet,
           w->edSS, w->udSS, w->dg1, w->btDefaults}) {
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible()) << control->metaObject()->className();
  }
  EXPECT_NE(w->State.HexImage, nullptr);
}

TEST_F(WindowKeys, EscapeOnTheWindowItselfClosesItAndReleasesTheImage) {
  QApplication::focusWidget()->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  QTest::keyClick(w, Qt::Key_A);
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->State.HexImage, nullptr);
}

TEST_F(WindowKeys, ShortcutsWorkFromAnyControlWhileTheirItemIsEnabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{w->btReadFromFile, w->edSS, w->edSpeedUserDefined,
                                                           w->cbCurrentTableSet}) {
    control->setFocus();
    QTest::keyClick(control, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(w->edSS->isEnabled()) << control->metaObject()->className();
    EXPECT_EQ(BlockText(w->State), kEmptyBlockText);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(w->edSS->isEnabled());
    EXPECT_EQ(BlockText(w->State), kDefaultBlockText);
  }
}

TEST_F(WindowKeys, ADisabledItemsShortcutDoesNothing) {
  QSignalSpy reread(w->N7, &QAction::triggered);
  QSignalSpy rewrite(w->N9, &QAction::triggered);
  QTest::keyClick(w->btReadFromFile, Qt::Key_R, Qt::ControlModifier);
  QTest::keyClick(w->btReadFromFile, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(reread.count() + rewrite.count(), 0);
  w->N7->setEnabled(true);
  QTest::keyClick(w->btReadFromFile, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(reread.count(), 1);
}

TEST_F(WindowKeys, AButtonAndItsMenuItemRunTheSameCommand) {
  struct Row {
    QPushButton* Button;
    QAction* Item;
  } rows[] = {{w->btEmpty, w->N5}, {w->btDefaults, w->N4}};
  for (const Row& r : rows) {
    w->edSubThrottleDiap->setText("7");
    r.Item->trigger();
    const std::string byItem = BlockText(w->State);
    const bool enabledByItem = w->edSS->isEnabled();
    w->edSubThrottleDiap->setText("7");
    QTest::mouseClick(r.Button, Qt::LeftButton);
    EXPECT_EQ(BlockText(w->State), byItem);
    EXPECT_EQ(w->edSS->isEnabled(), enabledByItem);
  }
}

}  // namespace

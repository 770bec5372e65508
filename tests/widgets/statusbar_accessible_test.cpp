// SPDX-License-Identifier: GPL-3.0-or-later
// A status bar as assistive technology sees it: one label a panel, named by
// the panel's text, one more a panel for its description while it has one,
// and a name change reported for each new text.
#include <gtest/gtest.h>

#include <QTest>

#include "support/accessibility_events.h"
#include "widgets/statusbar.h"

TEST(StatusBarAccessible, IsAStatusBarWithALabelAPanel) {
  AccessibilityEvents events;
  TStatusBar bar(3);
  bar.resize(628, 26);
  bar.SetPanelWidth(0, 100);
  bar.SetPanelWidth(1, 200);
  bar.SetPanelText(0, "Total 512 bytes");
  bar.SetPanelText(2, "Adress (hex, dec):   00001A   26");
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

  QAccessibleInterface* iface = Accessible(&bar);
  EXPECT_EQ(iface->role(), QAccessible::StatusBar);
  ASSERT_EQ(iface->childCount(), 6);  // three panels, then their three details
  const char* names[] = {"Total 512 bytes", "", "Adress (hex, dec):   00001A   26"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    QAccessibleInterface* panel = iface->child(i);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->role(), QAccessible::StaticText);
    EXPECT_EQ(panel->text(QAccessible::Name), names[i]);
    EXPECT_EQ(panel->parent(), iface);
    EXPECT_EQ(iface->indexOfChild(panel), i);
    EXPECT_EQ(iface->child(i), panel);
    const QRect expected(bar.mapToGlobal(bar.PanelRect(i).topLeft()), bar.PanelRect(i).size());
    EXPECT_EQ(panel->rect(), expected);
    EXPECT_EQ(iface->childAt(expected.center().x(), expected.center().y()), panel);
  }
  EXPECT_EQ(iface->child(6), nullptr);
}

// A panel's description is its own label after the panels, so that reading
// the bar out reads it, and each change of it is reported.
TEST(StatusBarAccessible, APanelsDescriptionIsALabelOfItsOwn) {
  AccessibilityEvents events;
  TStatusBar bar(1);
  bar.resize(628, 26);
  bar.SetPanelText(0, "ERROR! Invalid source file!");
  QString why;
  bar.AccessiblePanelDescription = [&](int) { return why; };
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  QAccessibleInterface* iface = Accessible(&bar);
  ASSERT_EQ(iface->childCount(), 2);
  QAccessibleInterface* detail = iface->child(1);
  EXPECT_EQ(detail->role(), QAccessible::StaticText);
  EXPECT_EQ(detail->text(QAccessible::Name), "");
  why = "/tmp/x.hex: line 2: checksum mismatch";
  events.Clear();
  bar.ReportPanelDescriptionChanged(0);
  EXPECT_EQ(events.Count(QAccessible::NameChanged, &bar, 1), 1);
  EXPECT_EQ(events.Count(QAccessible::DescriptionChanged, &bar, 0), 1);
  EXPECT_EQ(detail->text(QAccessible::Name), why);
  EXPECT_EQ(iface->child(0)->text(QAccessible::Name), "ERROR! Invalid source file!");
  EXPECT_EQ(iface->child(0)->text(QAccessible::Description), why);
  EXPECT_EQ(iface->indexOfChild(detail), 1);
  EXPECT_EQ(detail->parent(), iface);
  bar.SetPanelText(0, "Selection length (dec): 1");  // a new text: the description may differ too
  EXPECT_EQ(events.Count(QAccessible::NameChanged, &bar, 1), 2);
}

TEST(StatusBarAccessible, ANewTextIsReportedAsANameChangeOfItsPanel) {
  AccessibilityEvents events;
  TStatusBar bar(3);
  bar.SetPanelText(1, "Byte (bin, hex, dec):   00000101   05   5   ");
  EXPECT_EQ(events.Count(QAccessible::NameChanged, &bar, 1), 1);
  bar.SetPanelText(1, "Byte (bin, hex, dec):   00000101   05   5   ");  // the same text: no change
  EXPECT_EQ(events.Count(QAccessible::NameChanged, &bar, 1), 1);
  bar.SetPanelText(1, QString());
  EXPECT_EQ(events.Count(QAccessible::NameChanged, &bar, 1), 2);
  EXPECT_EQ(events.Count(QAccessible::NameChanged, &bar, 0), 0);
  EXPECT_EQ(Accessible(&bar)->child(1)->text(QAccessible::Name), "");
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The combo box as assistive technology sees it: named by its caption, the
// shown text as its value, and an action that drops the list down.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "support/accessibility_events.h"
#include "widgets/combobox.h"

TEST(ComboBoxAccessible, IsNamedByItsCaptionAndValuedByItsText) {
  AccessibilityEvents events;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* caption = new QLabel("Текущая таблица управления");
  auto* combo = new TComboBox({"Комфорт", "Норма", "Динамика"});
  layout->addWidget(caption);
  layout->addWidget(combo);
  caption->setBuddy(combo);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  QAccessibleInterface* iface = Accessible(combo);
  EXPECT_EQ(iface->role(), QAccessible::ComboBox);
  EXPECT_EQ(iface->text(QAccessible::Name), "Текущая таблица управления");
  EXPECT_EQ(iface->text(QAccessible::Value), "");
  combo->SetItemIndex(1);
  EXPECT_EQ(iface->text(QAccessible::Name), "Текущая таблица управления");
  EXPECT_EQ(iface->text(QAccessible::Value), "Норма");
  combo->lineEdit()->setText("Спорт");  // a typed text that names no entry
  EXPECT_EQ(iface->text(QAccessible::Value), "Спорт");
  EXPECT_TRUE(iface->state().editable);

  // The entries, then the edit.
  ASSERT_EQ(iface->childCount(), 2);
  QAccessibleInterface* list = iface->child(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->object(), combo->view());
  EXPECT_EQ(list->childCount(), 3);
  EXPECT_EQ(list->child(1)->text(QAccessible::Name), "Норма");
  EXPECT_EQ(iface->child(1)->object(), combo->lineEdit());
  EXPECT_EQ(iface->indexOfChild(iface->child(1)), 1);

  QAccessibleActionInterface* actions = iface->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
  actions->doAction(QAccessibleActionInterface::showMenuAction());
  EXPECT_TRUE(combo->view()->isVisible());
  combo->hidePopup();
}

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

  QAccessibleActionInterface* actions = iface->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
  actions->doAction(QAccessibleActionInterface::showMenuAction());
  EXPECT_TRUE(combo->view()->isVisible());
  combo->hidePopup();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The combo box's ItemIndex: selections from code fire nothing, the user's
// choices and edits fire Changed with the index of the exactly equal entry.
#include "widgets/combobox.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Types each character as a key without a key code, as for Cyrillic letters.
void Type(QWidget* widget, const QString& text) {
  // sendEvent delivers at once, so the widget has handled each character before the next is sent
  // and the caller can check the result straight away.
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

// Gives each test a fresh, active window with the combo box above a button that can take the focus
// away. The layout makes both widgets children of the window, which deletes them.
class ComboBoxWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    combo = new TComboBox({"Комфорт", "Норма", "Динамика"});
    button = new QPushButton("Ok");
    layout->addWidget(combo);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    // Key and focus handling depend on an active window. A fatal failure here keeps the test body
    // from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  QWidget window;
  TComboBox* combo;
  QPushButton* button;
};

TEST_F(ComboBoxWindow, StartsWithNoEntrySelected) {
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->currentText(), "");
  // A completer could extend or alter what is typed, and the index must follow the exact text.
  EXPECT_EQ(combo->completer(), nullptr);
}

TEST_F(ComboBoxWindow, SelectingFromCodeFiresNothing) {
  QSignalSpy changes(combo, &TComboBox::Changed);
  struct Case {
    int Set, Index;
    const char* Text;
  } cases[] = {{1, 1, "Норма"}, {2, 2, "Динамика"}, {-1, -1, ""}, {0, 0, "Комфорт"}, {3, -1, ""}, {-7, -1, ""}};
  // The cases run on one combo box, so each starts from the state the last one left. 3 is one past
  // the last entry and must clear the "Комфорт" selected just before it.
  for (const Case& c : cases) {
    combo->SetItemIndex(c.Set);
    EXPECT_EQ(combo->ItemIndex(), c.Index) << c.Set;
    EXPECT_EQ(combo->lineEdit()->text(), QString::fromUtf8(c.Text)) << c.Set;
  }
  EXPECT_EQ(changes.count(), 0);
}

TEST_F(ComboBoxWindow, TypedTextSelectsTheExactlyEqualEntryOrNone) {
  struct Case {
    const char* Typed;
    int Index;
  } cases[] = {{"Норма", 1}, {"норма", -1}, {"Норм", -1}, {"Норма ", -1}, {"Динамика", 2}, {"Комфорт", 0}};
  combo->setFocus();
  for (const Case& c : cases) {
    combo->lineEdit()->clear();
    // Created after clear(), so that only the typed characters are counted.
    QSignalSpy changes(combo, &TComboBox::Changed);
    const QString typed = QString::fromUtf8(c.Typed);
    Type(combo, typed);
    EXPECT_EQ(combo->lineEdit()->text(), typed);
    EXPECT_EQ(combo->ItemIndex(), c.Index) << c.Typed;
    // Changed fires once per character, whether or not the text matches. "Норма " fires six times:
    // the fifth character makes the text equal to entry 1, and the space takes it back to -1. The
    // size is taken from the QString because the UTF-8 text has more bytes than characters.
    EXPECT_EQ(changes.count(), typed.size()) << c.Typed;
  }
}

TEST_F(ComboBoxWindow, LeavingDoesNotPickAnEntry) {
  // Starts from entry 0, so the index 1 expected at the end can come only from the typed text.
  combo->SetItemIndex(0);
  combo->setFocus();
  combo->lineEdit()->clear();
  Type(combo, "Норма");
  QSignalSpy changes(combo, &TComboBox::Changed);
  QTest::keyClick(combo, Qt::Key_Return);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(combo->ItemIndex(), 1);
  // Return in an editable QComboBox may insert the text as a new entry; the list must stay at
  // three.
  EXPECT_EQ(combo->count(), 3);
}

TEST_F(ComboBoxWindow, SettingTheIndexItHasKeepsATypedText) {
  combo->setFocus();
  combo->lineEdit()->clear();
  QTest::keyClicks(combo, "xyz");
  ASSERT_EQ(combo->ItemIndex(), -1);
  // The index is already -1, so this must not touch the text. In SelectingFromCodeFiresNothing the
  // same call clears the text, because there entry 2 was selected.
  combo->SetItemIndex(-1);
  EXPECT_EQ(combo->lineEdit()->text(), "xyz");
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->lineEdit()->text(), "Норма");
}

TEST_F(ComboBoxWindow, TheUsersChoiceFiresChanged) {
  QSignalSpy changes(combo, &TComboBox::Changed);
  // The spy is already listening, so the count of 1 after the Down key also shows that this call
  // fired nothing.
  combo->SetItemIndex(1);
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(changes.count(), 1);

  combo->showPopup();
  QAbstractItemView* view = combo->view();
  // The entry's rectangle is used for the click, so the list has to be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const QRect item = view->visualRect(view->model()->index(0, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->lineEdit()->text(), "Комфорт");
  EXPECT_EQ(changes.count(), 2);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The spin edit's reading, clamping, stepping, change event, key events and
// exit, through the real widget.
#include "widgets/spinedit.h"

#include <gtest/gtest.h>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "params/conversions.h"

namespace {

struct Range {
  int Min, Max, Increment;
};
// The ranges differ in what a wrong fallback would show: text that does not convert must give 0,
// 25 or -50, so a fixed zero would fail for the last two. Only kCorrection steps by more than 1.
constexpr Range kByte{0, 254, 1};
constexpr Range kSpeed{25, 180, 1};
constexpr Range kCorrection{-50, 50, 5};

// A window holding two spin edits and a button, shown and active.
class SpinEditWindow : public ::testing::Test {
 protected:
  // Focus changes and typed keys depend on an active window, so the fixture waits for that, and a
  // failed ASSERT here keeps the test body from running. The layout gives the window ownership of
  // the three controls.
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    first = new TSpinEdit;
    second = new TSpinEdit;
    first->ReadInteger = TryStrToInt;
    second->ReadInteger = TryStrToInt;
    button = new QPushButton("Ok");
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Sets the text with setText, which does not clamp, so a test can start from a value outside its
  // range, such as "300" in 0 to 254.
  void Configure(TSpinEdit* edit, const Range& range, const QString& text) {
    edit->SetRange(range.Min, range.Max, range.Increment);
    edit->setText(text);
  }

  QWidget window;
  TSpinEdit* first;
  TSpinEdit* second;
  QPushButton* button;
};

// The minimum stands in only for text that does not convert; a number outside the range is
// returned as it is. "$1F" is hexadecimal, 16 + 15 = 31. A leading space is accepted but a
// trailing one is not, so "7 " gives 0, and so does "99999999999", which does not fit an int.
TEST(SpinEditValue, ReadsTheIntegerInTheTextOrTheMinimumUnclamped) {
  struct Case {
    Range R;
    const char* Text;
    int Value;
  } cases[] = {
      {kByte, "5", 5},    {kByte, "300", 300},     {kByte, "-5", -5},         {kByte, "$1F", 31}, {kByte, " 7", 7},
      {kByte, "7 ", 0},   {kByte, "", 0},          {kByte, "1,5", 0},         {kByte, "-", 0},    {kSpeed, "abc", 25},
      {kSpeed, "10", 10}, {kCorrection, "x", -50}, {kByte, "99999999999", 0},
  };
  for (const Case& c : cases) {
    TSpinEdit edit;
    edit.ReadInteger = TryStrToInt;
    edit.SetRange(c.R.Min, c.R.Max, c.R.Increment);
    edit.setText(QString::fromUtf8(c.Text));
    EXPECT_EQ(edit.Value(), c.Value) << '"' << c.Text << '"';
  }
}

TEST(SpinEditValue, SettingTheValueClampsSettingTheTextDoesNot) {
  struct Case {
    Range R;
    int Set;
    const char* Text;
  } cases[] = {
      {kByte, 300, "254"}, {kByte, -1, "0"}, {kCorrection, -70, "-50"}, {kSpeed, 10, "25"}, {kSpeed, 60, "60"},
  };
  for (const Case& c : cases) {
    TSpinEdit edit;
    edit.ReadInteger = TryStrToInt;
    edit.SetRange(c.R.Min, c.R.Max, c.R.Increment);
    edit.SetValue(c.Set);
    EXPECT_EQ(edit.text().toStdString(), c.Text) << c.Set;
  }
  TSpinEdit edit;
  edit.ReadInteger = TryStrToInt;
  // No increment is passed, since nothing steps here.
  edit.SetRange(kByte.Min, kByte.Max);
  edit.setText("300");
  EXPECT_EQ(edit.text(), "300");
}

// A step reads the value, adds or subtracts the increment and clamps the result last. So 48 + 5 =
// 53 becomes 50, "abc" reads as -50 and steps to -45, and "300" down is 299, which becomes 254.
// From "10" in the speed range, one step up lands on the minimum, 25. The last case starts at the
// largest int, where a plain addition of 1 would overflow, and must still end at 254.
TEST_F(SpinEditWindow, StepsFromTheValueAsItReadsClampedByButtonAndKey) {
  struct Case {
    Range R;
    const char* Text;
    bool Up;
    const char* After;
  } cases[] = {
      {kCorrection, "48", true, "50"},    {kCorrection, "-47", false, "-50"}, {kCorrection, "3", true, "8"},
      {kCorrection, "abc", true, "-45"},  {kByte, "300", true, "254"},        {kByte, "300", false, "254"},
      {kSpeed, "10", true, "25"},         {kByte, "254", true, "254"},        {kByte, "0", false, "0"},
      {kByte, "2147483647", true, "254"},
  };
  for (const Case& c : cases) {
    for (const bool byKey : {false, true}) {
      // Setting the text again in each pass lets the key start from the same text as the button,
      // not from the button's result.
      Configure(first, c.R, QString::fromUtf8(c.Text));
      if (byKey) {
        first->setFocus();
        QTest::keyClick(first, c.Up ? Qt::Key_Up : Qt::Key_Down);
      } else {
        QTest::mouseClick(c.Up ? first->UpButton() : first->DownButton(), Qt::LeftButton);
      }
      EXPECT_EQ(first->text().toStdString(), c.After)
          << c.Text << (c.Up ? " up" : " down") << (byKey ? " by key" : " by button");
    }
  }
}

TEST_F(SpinEditWindow, ChangeFiresOnEveryNewTextAlsoFromCode) {
  Configure(first, kByte, "5");
  // The spy starts after Configure, so the initial "5" is not counted. Of the four actions before
  // the first check only setText("254") brings a new text.
  QSignalSpy changes(first, &QLineEdit::textChanged);
  first->setText("5");
  first->SetValue(5);
  first->setText("254");
  QTest::mouseClick(first->UpButton(), Qt::LeftButton);  // at the maximum: same text
  EXPECT_EQ(changes.count(), 1);
  first->SetValue(7);
  QTest::mouseClick(first->DownButton(), Qt::LeftButton);
  first->setFocus();
  // The typed digit is added at the end: 7, stepped down to 6, becomes "61". These are three more
  // changes, four in all.
  QTest::keyClicks(first, "1");
  EXPECT_EQ(changes.count(), 4);
  EXPECT_EQ(first->text(), "61");
}

TEST_F(SpinEditWindow, ArrowKeysStepBeforeOnKeyDownRuns) {
  Configure(first, kCorrection, "0");
  std::vector<int> seen;
  // The handler reads the value while the key is still being handled. It sees 5, not 0, because
  // the step from 0 is already done.
  first->OnKeyDown = [&](int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Up) seen.push_back(first->Value());
  };
  first->setFocus();
  QTest::keyClick(first, Qt::Key_Up);
  EXPECT_EQ(seen, std::vector<int>{5});
}

TEST_F(SpinEditWindow, TypedCharactersPassTheFilterThenOnKeyPress) {
  Configure(first, kByte, "");
  // Backspace and Ctrl+A arrive as the control characters '\b' and '\x1', so the filter has to
  // name them beside the digits and the point.
  first->CharFilter = [](QChar ch) { return ch.isDigit() || ch == u'.' || ch == u'\b' || ch == u'\x1'; };
  std::vector<QChar> pressed;
  first->OnKeyPress = [&](QChar& key) {
    pressed.push_back(key);
    if (key == u'.') key = u',';     // replaced
    if (key == u'9') key = QChar();  // dropped
  };
  first->setFocus();
  // '1' goes in as typed, 'x' stops at the filter, '.' becomes ',' and '9' is made null and
  // dropped, which leaves "1,".
  QTest::keyClicks(first, "1x.9");
  EXPECT_EQ(first->text(), "1,");
  EXPECT_EQ(pressed, (std::vector<QChar>{u'1', u'.', u'9'}));  // 'x' never reached it
  QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);      // Ctrl+A types 1 and still selects all
  // One Backspace empties the text only because Ctrl+A has selected both characters.
  QTest::keyClick(first, Qt::Key_Backspace);
  EXPECT_EQ(first->text(), "");
  EXPECT_EQ(pressed.back(), QChar(u'\b'));
}

TEST_F(SpinEditWindow, OnKeyDownZeroingTheKeyEatsIt) {
  Configure(first, kByte, "");
  // The key comes by reference, and setting it to 0 keeps the '5' out of the text. Its release is
  // still reported, so three keys give three calls of OnKeyUp.
  first->OnKeyDown = [](int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_5) key = 0;
  };
  int ups = 0;
  first->OnKeyUp = [&](int&, Qt::KeyboardModifiers) { ++ups; };
  first->setFocus();
  QTest::keyClicks(first, "456");
  EXPECT_EQ(first->text(), "46");
  EXPECT_EQ(ups, 3);
}

TEST_F(SpinEditWindow, LeavingRunsOnExitThenClamps) {
  Configure(first, kByte, "300");
  Configure(second, kByte, "1");
  std::vector<QString> exits;
  // Records the text as the handler finds it: still "300", since the clamping to "254" follows the
  // handler.
  first->OnExit = [&] { exits.push_back(first->text()); };
  first->setFocus();
  second->setFocus();
  EXPECT_EQ(exits, std::vector<QString>{"300"});
  EXPECT_EQ(first->text(), "254");

  // A text that does not convert reads as the minimum and stays.
  first->setText("1,5");
  first->setFocus();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(first->text(), "1,5");
  // OnExit ran for the second leaving too, although the text did not change.
  EXPECT_EQ(exits.size(), 2u);
}

TEST_F(SpinEditWindow, AnArrowClickMovesTheFocusFirst) {
  Configure(first, kByte, "300");
  Configure(second, kByte, "4");
  QString firstWhenSecondStepped;
  // Keeps the first edit's text at the moment the second one steps. "254" there proves that the
  // first had already lost the focus and been clamped; checking it after the click would not show
  // the order. Connecting after Configure keeps the initial "4" from triggering it.
  QObject::connect(second, &QLineEdit::textChanged, [&] { firstWhenSecondStepped = first->text(); });
  first->setFocus();
  QTest::mouseClick(second->UpButton(), Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), second);
  EXPECT_EQ(second->text(), "5");
  EXPECT_EQ(firstWhenSecondStepped, "254");
}

TEST_F(SpinEditWindow, NoExitForAnotherWindowAPopupOrADisabledControl) {
  // "300" is out of range on purpose: an exit would clamp it to "254", so the text shows a missed
  // exit as well as the counter does.
  Configure(first, kByte, "300");
  int exits = 0;
  first->OnExit = [&] { ++exits; };
  first->setFocus();

  QWidget other;
  auto* otherEdit = new QLineEdit(&other);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  otherEdit->setFocus();
  // Makes sure the focus really went to the other window; otherwise the missing exit would prove
  // nothing.
  ASSERT_EQ(QApplication::focusWidget(), otherEdit);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(QApplication::focusWidget(), first);

  QMenu menu;
  menu.addAction("item");
  menu.popup(first->mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  menu.close();
  EXPECT_EQ(QApplication::focusWidget(), first);

  // Disabling the focused edit takes the focus away from it, yet neither OnExit nor the clamping
  // may follow.
  first->setEnabled(false);
  EXPECT_NE(QApplication::focusWidget(), first);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(first->text(), "300");
}

// A key whose press moved the focus here from another control is released
// here without OnKeyUp; the next press and release of it are the edit's own.
TEST_F(SpinEditWindow, OnKeyUpOnlyForAKeyPressedInTheEdit) {
  Configure(first, kByte, "1");
  Configure(second, kByte, "2");
  first->OnKeyDown = [&](int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Return) second->setFocus();
  };
  std::vector<int> ups;
  second->OnKeyUp = [&](int& key, Qt::KeyboardModifiers) { ups.push_back(key); };
  first->setFocus();
  // The keys go to the window, not to a given edit, so each reaches the control that has the focus
  // at that moment: the press goes to first, whose handler moves the focus, and the release to
  // second.
  QTest::keyPress(window.windowHandle(), Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), second);
  QTest::keyRelease(window.windowHandle(), Qt::Key_Return);
  EXPECT_TRUE(ups.empty());
  // Now second has the focus for both press and release, so its OnKeyUp runs exactly once.
  QTest::keyClick(window.windowHandle(), Qt::Key_Return);
  EXPECT_EQ(ups, std::vector<int>{Qt::Key_Return});
}

}  // namespace

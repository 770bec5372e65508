// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter controls' input rules in the real window, driven as a user
// drives it: keys go through the window to whichever control holds the
// focus, controls are left with Tab, Enter or a click, text is pasted from
// the clipboard. Each case checks the text, the block at offsets 10..22 and
// the boxes shown, with what the window showed when each box came up.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/Unit1.h"
#include "mainwindow/window_fixture.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/edit.h"
#include "widgets/messagebox.h"
#include "widgets/spinedit.h"

namespace {

constexpr const char* kRangeCaption = "Ошибка диапазона";
constexpr const char* kSubThrottleText =
    "Значение \"Диапазон хода дросселя на закрытие\" должно быть в пределах от 0 до 254. "
    "Установлено значение по умолчанию (50).";
constexpr const char* kSSText =
    "Значение \"Количество импульсов на метр датчика скорости \" должно быть в пределах от 1,00 до 50,00. "
    "Установлено значение по умолчанию (6,00).";

// The default block with the bytes from `offset` on replaced: Patched(11, "FE 00").
std::string Patched(std::size_t offset, const std::string& bytes) {
  std::string block = kDefaultBlockText;
  return block.replace((offset - kBlockFirst) * 3, bytes.size(), bytes);
}

struct SeenBox {
  QString Title, Text;
  MsgIcon Icon;
  QString Field;      // the watched control's text while the box was up
  std::string Block;  // offsets 10..22 while the box was up
};

class SeeingBoxes final : public IMessageBoxes {
 public:
  void Show(QWidget* parent, const QString& title, const QString& text, MsgIcon icon) override {
    const auto* window = qobject_cast<TfrmMain*>(parent);
    Seen.push_back(
        {title, text, icon, Watched ? Watched->text() : QString(), window ? BlockText(*window) : std::string()});
    if (WhileShown) WhileShown();
  }
  QLineEdit* Watched = nullptr;
  std::function<void()> WhileShown;  // what the user does while the box is up
  std::vector<SeenBox> Seen;
};

class RulesTest : public ::testing::Test {
 protected:
  void Open(char separator) {
    separator_ = separator;
    app_.MessageBoxes = &boxes;
    app_.UseSeparator(separator);
    app_.Open();
  }

  // "12,34" with the window's separator.
  QString Decimal(const char* text) const { return QString::fromUtf8(text).replace(',', QChar(separator_)); }
  std::string Block() const { return BlockText(*w); }
  static QWidget* Focused() { return QApplication::focusWidget(); }

  // Keys as the user presses them: to whichever control has the focus.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w->windowHandle(), key, mods); }
  void Press(Qt::Key key) { QTest::keyPress(w->windowHandle(), key); }
  void Release(Qt::Key key) { QTest::keyRelease(w->windowHandle(), key); }
  void Type(const QString& text) {
    for (const QChar ch : text) {
      if (ch == u'\b')
        Key(Qt::Key_Backspace);
      else
        QTest::keyClick(w->windowHandle(), ch.toLatin1());
    }
  }

  static void ClickInto(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(4, control->height() / 2));
    ASSERT_EQ(Focused(), control);
  }
  // Clicks into the edit, selects its text from the end and types over it.
  void Replace(QLineEdit* edit, const QString& typed) {
    ClickInto(edit);
    Key(Qt::Key_End);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    Key(Qt::Key_Backspace);
    Type(typed);
  }
  // The same, pasting instead of typing: Ctrl+V in a spin edit, Shift+Insert
  // in edSS, whose key filter drops the clipboard keys' characters.
  void PasteOver(QLineEdit* edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    ClickInto(edit);
    Key(Qt::Key_End);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    if (edit == w->edSS)
      Key(Qt::Key_Insert, Qt::ShiftModifier);
    else
      Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(edit->text(), text);
  }
  void Leave() { Key(Qt::Key_Tab); }

  // Back to the defaults through the menu shortcut, which leaves the focus
  // where it is; the boxes are forgotten.
  void Reset() {
    Key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(Block(), kDefaultBlockText);
    boxes.Seen.clear();
  }

  SeeingBoxes boxes;     // outlives the window
  WindowUnderTest app_;  // the window, its defaults.txt and settings
  std::unique_ptr<TfrmMain>& w = app_.Window;

 private:
  char separator_ = ',';
};

class SeparatorRules : public RulesTest, public ::testing::WithParamInterface<char> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(GetParam())); }
};

class CommaRules : public RulesTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(',')); }
};

TEST_P(SeparatorRules, SpinEditsRepairTheirValueOnLeaving) {
  struct Case {
    TSpinEdit* TfrmMain::*Edit;
    const char* Entered;  // with ',' for the separator
    bool Pasted;
    const char* After;
    std::size_t Offset;
    const char* Bytes;
    bool Message;
  } cases[] = {
      {&TfrmMain::edSubThrottleDiap, "-5", false, "50", 11, "32 00", true},
      {&TfrmMain::edSubThrottleDiap, "300", false, "254", 11, "FE 00", false},
      {&TfrmMain::edSubThrottleDiap, "1,5", false, "1,5", 11, "00 00", false},
      {&TfrmMain::edSubThrottleDiap, "abc", true, "abc", 11, "00 00", false},
      {&TfrmMain::edAddThrottleDiap, "-5", false, "0", 13, "00 00", false},
      {&TfrmMain::edSpeedUserDefined, "10", false, "25", 15, "B6 02", false},
      {&TfrmMain::edThrottleShft_Corr, "-70", false, "-50", 17, "CE FF", false},
      {&TfrmMain::edICPBaseSet, "0", false, "1", 20, "01", false},
      {&TfrmMain::edICPBaseSet, "99", false, "50", 20, "50", false},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Reset());
    TSpinEdit* edit = (*w).*c.Edit;
    boxes.Watched = edit;
    if (c.Pasted)
      ASSERT_NO_FATAL_FAILURE(PasteOver(edit, Decimal(c.Entered)));
    else
      ASSERT_NO_FATAL_FAILURE(Replace(edit, Decimal(c.Entered)));
    ASSERT_EQ(edit->text(), Decimal(c.Entered));
    Leave();
    const std::string expected = Patched(c.Offset, c.Bytes);
    EXPECT_EQ(edit->text(), Decimal(c.After)) << c.Entered;
    EXPECT_EQ(Block(), expected) << c.Entered;
    ASSERT_EQ(boxes.Seen.size(), c.Message ? 1u : 0u) << c.Entered;
    if (c.Message) {
      const SeenBox& box = boxes.Seen[0];
      EXPECT_EQ(box.Title, kRangeCaption);
      EXPECT_EQ(box.Text, kSubThrottleText);
      EXPECT_EQ(box.Icon, MsgIcon::None);
      EXPECT_EQ(box.Field, c.After) << "the value is set before the box shows";
      EXPECT_EQ(box.Block, expected);
    }
  }
}

TEST_P(SeparatorRules, SpinEditsTakeOnlyDigitsSignsAndTheSeparator) {
  ASSERT_NO_FATAL_FAILURE(Replace(w->edAddThrottleDiap, "1a2 +b-3.4,5"));
  EXPECT_EQ(w->edAddThrottleDiap->text(), GetParam() == ',' ? "12+-34,5" : "12+-3.45");
  EXPECT_EQ(Block(), Patched(13, "00 00"));
  ::Type(w->edAddThrottleDiap, QStringLiteral("ж"));  // a key without a key code
  EXPECT_EQ(w->edAddThrottleDiap->text(), GetParam() == ',' ? "12+-34,5" : "12+-3.45");
}

TEST_P(SeparatorRules, EdSSTakesDigitsAndOneSeparatorWhateverIsTyped) {
  struct Case {
    const char* Before;  // with ',' for the separator
    bool Selected;       // the whole text selected before typing
    const char* Typed;   // as typed
    const char* After;   // with ',' for the separator
    const char* Bytes;   // offsets 21, 22
  } cases[] = {
      {"6", false, ".", "6,", "06 00"},      {"6", false, ",", "6,", "06 00"},
      {"", false, ",", "", "00 00"},         {"", false, ".", "", "00 00"},
      {"6,5", false, ",", "6,5", "06 50"},   {"6,5", false, ".", "6,5", "06 50"},
      {"6,5", true, ".", "6,5", "06 50"},    {"0", false, "5", "0", "00 00"},
      {"0", true, "7", "0", "00 00"},        {"0", false, ".", "0,", "00 00"},
      {"0", false, ",5", "0,5", "00 50"},    {"0", false, "\b", "", "00 00"},
      {"12", false, "a -+e", "12", "12 00"}, {"6,5", false, "25", "6,525", "06 53"},
  };
  ASSERT_NO_FATAL_FAILURE(ClickInto(w->edSS));
  for (const Case& c : cases) {
    w->edSS->setText(Decimal(c.Before));
    if (c.Selected) Key(Qt::Key_Home, Qt::ShiftModifier);
    Type(QString::fromUtf8(c.Typed));
    EXPECT_EQ(w->edSS->text(), Decimal(c.After)) << c.Before << " + " << c.Typed;
    EXPECT_EQ(Block(), Patched(21, c.Bytes)) << c.Before << " + " << c.Typed;
  }
  EXPECT_TRUE(boxes.Seen.empty());
}

TEST_P(SeparatorRules, EdSSLeftShowsTheStoredValueAndResetsAnOutOfRangeOneWithOneMessage) {
  const QString otherSeparator = GetParam() == ',' ? "." : ",";
  enum Box { None, Range, Conversion };
  struct Case {
    const char* Entered;  // typed with ',' for the separator, or pasted as it is
    bool Pasted;
    const char* After;  // with ',' for the separator
    const char* Bytes;  // offsets 21, 22
    Box Shown;
    int UdSS;  // follows edSS's text wherever it converts
  } cases[] = {
      {"", false, "6,00", "06 00", Range, 600},
      {"0,5", false, "6,00", "06 00", Range, 600},
      {"50,01", false, "6,00", "06 00", Range, 600},
      {"50", false, "50", "50 00", None, 5000},
      {"1", false, "1", "01 00", None, 100},
      {"-3", true, "6,00", "06 00", Range, 600},
      {"6?5", true, "6,5", "06 50", None, 650},
      {"abc", true, "abc", "00 00", Conversion, 0},
      {"6.5,1", true, "6,5,1", "00 00", Conversion, 0},
      // A fraction finer than hundredths shows as offset 22 keeps it.
      {"6,00625", false, "6,01", "06 01", None, 601},
      {"6,125", false, "6,12", "06 12", None, 612},
      {"6,999", false, "7,00", "07 00", None, 700},
      {"49,9951", false, "50,00", "50 00", None, 5000},
      {"6,500", false, "6,500", "06 50", None, 650},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Reset());
    boxes.Watched = w->edSS;
    // "6?5": pasted with the separator the window does not use.
    QString entered = QString::fromUtf8(c.Entered).replace('?', otherSeparator);
    if (c.Pasted)
      ASSERT_NO_FATAL_FAILURE(PasteOver(w->edSS, entered));
    else
      ASSERT_NO_FATAL_FAILURE(Replace(w->edSS, Decimal(c.Entered)));
    Leave();
    const QString after = Decimal(c.After);
    EXPECT_EQ(w->edSS->text(), after) << c.Entered;
    EXPECT_EQ(Block(), Patched(21, c.Bytes)) << c.Entered;
    ASSERT_EQ(boxes.Seen.size(), c.Shown == None ? 0u : 1u) << c.Entered;
    if (c.Shown == Range) {
      EXPECT_EQ(boxes.Seen[0].Title, kRangeCaption);
      EXPECT_EQ(boxes.Seen[0].Text, kSSText);
      EXPECT_EQ(boxes.Seen[0].Icon, MsgIcon::None);
      EXPECT_EQ(boxes.Seen[0].Field, after) << "the text is set before the box shows";
      EXPECT_EQ(boxes.Seen[0].Block, Patched(21, "06 00"));
    }
    if (c.Shown == Conversion) {
      EXPECT_EQ(boxes.Seen[0].Title, "Trimbax (fw 4.7.7a)");
      EXPECT_EQ(boxes.Seen[0].Text, "'" + after + "' is not a valid floating point value.");
      EXPECT_EQ(boxes.Seen[0].Icon, MsgIcon::Error);
    } else {
      EXPECT_EQ(w->udSS->Value(), c.UdSS) << c.Entered;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, SeparatorRules, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "Comma" : "Point"; });

TEST_F(CommaRules, ArrowKeysStepByTheIncrementWithinTheRange) {
  struct Case {
    const char* Before;
    Qt::Key Arrow;
    const char* After;
    const char* Bytes;  // offsets 17, 18
  } cases[] = {
      {"48", Qt::Key_Up, "50", "32 00"}, {"-47", Qt::Key_Down, "-50", "CE FF"}, {"3", Qt::Key_Up, "8", "08 00"}};
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Replace(w->edThrottleShft_Corr, c.Before));
    Key(c.Arrow);
    EXPECT_EQ(w->edThrottleShft_Corr->text(), c.After) << c.Before;
    EXPECT_EQ(Block(), Patched(17, c.Bytes)) << c.Before;
  }
  EXPECT_TRUE(boxes.Seen.empty());
}

// Press and release of one Enter, control by control: each control moves on
// when its own rule says, and one Enter moves the focus one control.
TEST_F(CommaRules, EnterMovesToTheNextControlOnceAndTypesNothing) {
  struct Step {
    QWidget* From;
    QWidget* AfterPress;
    QWidget* AfterRelease;
  } steps[] = {
      {w->cbCurrentTableSet, w->edSubThrottleDiap, w->edSubThrottleDiap},
      {w->edSubThrottleDiap, w->edSubThrottleDiap, w->edAddThrottleDiap},
      {w->edAddThrottleDiap, w->edAddThrottleDiap, w->edSpeedUserDefined},
      {w->edSpeedUserDefined, w->edSpeedUserDefined, w->edThrottleShft_Corr},
      {w->edThrottleShft_Corr, w->edThrottleShft_Corr, w->cbAproxOnOff},
      {w->cbAproxOnOff, w->edICPBaseSet, w->edICPBaseSet},
      {w->edICPBaseSet, w->edSS, w->edSS},
      {w->edSS, w->btSaveToFile, w->btSaveToFile},
  };
  QSignalSpy saves(w->btSaveToFile, &QPushButton::clicked);
  ASSERT_NO_FATAL_FAILURE(ClickInto(w->cbCurrentTableSet));
  for (const Step& s : steps) {
    const char* name = s.From->metaObject()->className();
    ASSERT_EQ(Focused(), s.From) << name;
    Press(Qt::Key_Return);
    EXPECT_EQ(Focused(), s.AfterPress) << name;
    Release(Qt::Key_Return);
    EXPECT_EQ(Focused(), s.AfterRelease) << name;
  }
  EXPECT_EQ(saves.count(), 0);
  EXPECT_EQ(w->cbCurrentTableSet->ItemIndex(), 1);
  EXPECT_TRUE(w->cbAproxOnOff->isChecked());
  EXPECT_EQ(w->edSS->text(), "6,00");
  EXPECT_EQ(Block(), kDefaultBlockText);
  EXPECT_TRUE(boxes.Seen.empty());
}

TEST_F(CommaRules, EnterSkipsControlsThatCannotTakeTheFocus) {
  w->cbAproxOnOff->setEnabled(false);
  w->edICPBaseSet->hide();
  ASSERT_NO_FATAL_FAILURE(ClickInto(w->edThrottleShft_Corr));
  Key(Qt::Key_Return);
  EXPECT_EQ(Focused(), w->edSS);
}

TEST_F(CommaRules, EnterLeavesThroughTheExitRules) {
  ASSERT_NO_FATAL_FAILURE(Replace(w->edSubThrottleDiap, "-5"));
  Key(Qt::Key_Return);
  EXPECT_EQ(Focused(), w->edAddThrottleDiap);
  EXPECT_EQ(w->edSubThrottleDiap->text(), "50");

  ASSERT_NO_FATAL_FAILURE(Replace(w->edSS, ""));
  Key(Qt::Key_Return);
  EXPECT_EQ(Focused(), w->btSaveToFile);
  EXPECT_EQ(w->edSS->text(), "6,00");

  ASSERT_NO_FATAL_FAILURE(Replace(w->edSS, "6,5"));
  Key(Qt::Key_Return);
  EXPECT_EQ(w->edSS->text(), "6,5");
  EXPECT_EQ(Block(), Patched(21, "06 50"));
  ASSERT_EQ(boxes.Seen.size(), 2u);
  EXPECT_EQ(boxes.Seen[0].Text, kSubThrottleText);
  EXPECT_EQ(boxes.Seen[1].Text, kSSText);
}

// The exit rules run only when another control of the window takes the
// focus: not for a menu shortcut, nor for Alt on the menu bar; a button
// click takes the focus before the button acts.
TEST_F(CommaRules, OnlyAnotherControlTakingTheFocusIsALeave) {
  boxes.Watched = w->edSubThrottleDiap;
  ASSERT_NO_FATAL_FAILURE(Replace(w->edSubThrottleDiap, "-5"));
  Key(Qt::Key_F1);
  QTest::keyPress(w->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(w->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(Focused(), w->menuBar());
  Key(Qt::Key_Escape);
  EXPECT_EQ(Focused(), w->edSubThrottleDiap);
  EXPECT_EQ(w->edSubThrottleDiap->text(), "-5");
  EXPECT_TRUE(boxes.Seen.empty());

  // From the menu bar straight to another control.
  QTest::keyPress(w->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(w->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
  ASSERT_EQ(Focused(), w->menuBar());
  ASSERT_NO_FATAL_FAILURE(ClickInto(w->edAddThrottleDiap));
  EXPECT_EQ(w->edSubThrottleDiap->text(), "50");
  EXPECT_EQ(boxes.Seen.size(), 1u);

  ASSERT_NO_FATAL_FAILURE(Replace(w->edSubThrottleDiap, "-5"));
  QTest::mouseClick(w->btEmpty, Qt::LeftButton);
  ASSERT_EQ(boxes.Seen.size(), 2u);
  EXPECT_EQ(boxes.Seen[1].Field, "50");
  EXPECT_EQ(boxes.Seen[1].Block, kDefaultBlockText) << "the exit ran before the button's command";
  EXPECT_EQ(Block(), kEmptyBlockText);
}

// A click that moves the focus out of a control whose exit shows a box: the
// user's release goes to the box, and the clicked button or arrow, which
// gets its press only after the box, must not stay held down (an arrow would
// step on and on) nor act.
TEST_F(CommaRules, AClickWhoseReleaseTheBoxTookIsDropped) {
  struct Case {
    QAbstractButton* Target;
    QWidget* FocusAfter;
  } cases[] = {{w->btEmpty, w->btEmpty}, {w->edAddThrottleDiap->UpButton(), w->edAddThrottleDiap}};
  for (const Case& c : cases) {
    const char* name = c.Target->metaObject()->className();
    ASSERT_NO_FATAL_FAILURE(Replace(w->edSubThrottleDiap, "-5"));
    boxes.Seen.clear();
    const QPoint at = c.Target->mapTo(w.get(), c.Target->rect().center());
    boxes.WhileShown = [&] { QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at); };
    QTest::mousePress(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    boxes.WhileShown = nullptr;
    EXPECT_EQ(boxes.Seen.size(), 1u) << name;
    EXPECT_EQ(Focused(), c.FocusAfter) << name;
    QTest::qWait(600);  // past the arrows' auto-repeat delay
    EXPECT_FALSE(c.Target->isDown()) << name;
    EXPECT_EQ(Block(), kDefaultBlockText) << name;
  }
}

}  // namespace

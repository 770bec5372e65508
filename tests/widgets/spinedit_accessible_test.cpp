// SPDX-License-Identifier: GPL-3.0-or-later
// A spin edit as assistive technology sees it: a spin box named by its
// caption, with the Value interface read as the edit reads its text, its
// text, and its two arrows named.
#include <gtest/gtest.h>

#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "support/accessibility_events.h"
#include "widgets/spinedit.h"

namespace {

// Every test builds its own rig. The layout makes window the parent of caption and edit, so both
// raw pointers stay valid as long as window does. Members are destroyed in reverse order, so
// events is there before the window exists and outlives it.
struct SpinRig {
  AccessibilityEvents events;
  QWidget window;
  QLabel* caption = new QLabel("Пользовательская коррекция хода дросселя, %");
  TSpinEdit* edit = new TSpinEdit;

  SpinRig() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(caption);
    layout->addWidget(edit);
    caption->setBuddy(edit);
    // The range comes before the value because SetValue clamps to it.
    edit->SetRange(-50, 50, 5);
    edit->SetValue(0);
    window.show();
    // A constructor cannot use ASSERT_TRUE, which returns a value-less result, so a failed wait is
    // recorded and the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QAccessibleInterface* Iface() const { return Accessible(edit); }
  QAccessibleValueInterface* Value() const { return Iface()->valueInterface(); }
};

}  // namespace

TEST(SpinEditAccessible, IsASpinBoxNamedByItsCaption) {
  SpinRig rig;
  QAccessibleInterface* iface = rig.Iface();
  EXPECT_EQ(iface->role(), QAccessible::SpinBox);
  EXPECT_EQ(iface->text(QAccessible::Name), "Пользовательская коррекция хода дросселя, %");
  EXPECT_TRUE(iface->state().editable);
  // The caption says whom it labels.
  const auto labelled = Accessible(rig.caption)->relations(QAccessible::Labelled);
  ASSERT_EQ(labelled.size(), 1);
  EXPECT_EQ(labelled.front().first, iface);
}

TEST(SpinEditAccessible, TheValueIsReadAsTheEditReadsItsText) {
  struct Case {
    const char* text;
    int value;
  };
  SpinRig rig;
  ASSERT_NE(rig.Value(), nullptr);
  EXPECT_EQ(rig.Value()->minimumValue(), -50);
  EXPECT_EQ(rig.Value()->maximumValue(), 50);
  EXPECT_EQ(rig.Value()->minimumStepSize(), 5);
  // The reading is not clamped: "-70" gives -70 although the minimum is -50. "1,5" and the empty
  // text are no integers and give the minimum, -50.
  for (const Case& c : {Case{"3", 3}, Case{"-70", -70}, Case{"1,5", -50}, Case{"", -50}}) {
    SCOPED_TRACE(c.text);
    rig.edit->setText(c.text);
    EXPECT_EQ(rig.Value()->currentValue(), c.value);
    EXPECT_EQ(rig.Iface()->text(QAccessible::Value), c.text);
    // With -1 as the end offset the whole text has to come back.
    EXPECT_EQ(rig.Iface()->textInterface()->text(0, -1), c.text);
  }
}

TEST(SpinEditAccessible, SettingTheValueClampsAndChangesAsFromCode) {
  SpinRig rig;
  QSignalSpy changed(rig.edit, &QLineEdit::textChanged);
  // 80 is cut to the maximum, 50, and the text goes from "0" to "50" in one change.
  rig.Value()->setCurrentValue(80);
  EXPECT_EQ(rig.edit->text(), "50");
  EXPECT_EQ(changed.count(), 1);
  rig.Value()->setCurrentValue(QString("many"));  // no number: nothing changes
  EXPECT_EQ(rig.edit->text(), "50");
  // Offsets 0 to 2 cover both characters of "50", so nothing of the old text is left.
  rig.Iface()->editableTextInterface()->replaceText(0, 2, "-1");  // as pasted
  EXPECT_EQ(rig.edit->text(), "-1");
}

TEST(SpinEditAccessible, EveryChangeOfTheTextIsAChangeOfTheValue) {
  SpinRig rig;
  // Drops what building the rig reported, so that only the changes below count: "0" to "5", then
  // "5" to "12".
  rig.events.Clear();
  rig.edit->StepUp();
  rig.edit->setText("12");
  rig.edit->setText("12");  // the same text fires nothing
  EXPECT_EQ(rig.events.Count(QAccessible::ValueChanged, rig.edit), 2);
}

TEST(SpinEditAccessible, TheArrowsAreNamedButtonsThatStep) {
  SpinRig rig;
  QAccessibleInterface* iface = rig.Iface();
  ASSERT_EQ(iface->childCount(), 2);
  QAccessibleInterface* up = Accessible(rig.edit->UpButton());
  QAccessibleInterface* down = Accessible(rig.edit->DownButton());
  EXPECT_EQ(up->role(), QAccessible::Button);
  EXPECT_EQ(up->text(QAccessible::Name), "Больше");
  EXPECT_EQ(down->text(QAccessible::Name), "Меньше");
  EXPECT_EQ(up->parent(), iface);
  // Stepping adds the increment to the value as it stands and does not round to a multiple of it:
  // 3 + 5 = 8, then 8 - 5 = 3.
  rig.edit->setText("3");
  up->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(rig.edit->text(), "8");
  down->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(rig.edit->text(), "3");
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Memory running out inside the slots and event filters that cut the edit
// steps: the focus hook that ends a control's step and the Up and Down
// keys of a spin edit. The failure is the handler's: it ends in the standard
// error box and the window goes on.
#include <QApplication>

#include "mainwindow/safeguards_fixture.h"
#include "support/failing_allocation.h"
#include "windowrules/errortext.h"

namespace {

// Arms the failure as `event` reaches the watched object, before the
// window's own filter there (filters run newest first).
class FailOnEvent final : public QObject {
 public:
  explicit FailOnEvent(QEvent::Type type) : type_(type) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_ && armed_) {
      armed_ = false;
      FailNextAllocation();
    }
    return false;
  }
  void Arm() { armed_ = true; }

 private:
  QEvent::Type type_;
  bool armed_ = false;
};

class SlotFaults : public Safeguarded {
 protected:
  void ExpectOutOfMemoryBox() {
    EXPECT_FALSE(AllocationFailurePending()) << "nothing allocated where the failure was armed";
    ASSERT_EQ(app.Boxes.Shown.size(), 1u) << app.ShownTexts();
    EXPECT_EQ(app.Boxes.Shown[0].Title.toStdString(), kApplicationTitle);
    EXPECT_EQ(app.Boxes.Shown[0].Text.toStdString(), std::string(kOutOfMemoryText) + ".");
    EXPECT_EQ(app.Boxes.Shown[0].Icon, MsgIcon::Error);
    app.Boxes.Shown.clear();
  }
  // The window goes on: a typed byte is stored and undone.
  void ExpectUsable() {
    TypeIntoCell(100, "12");
    EXPECT_EQ(Byte(100), 0x12);
    Undo();
    EXPECT_EQ(Byte(100), SourceByte(100));
    EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
  }
};

TEST_F(SlotFaults, TheFocusHookThatEndsAStepShowsTheErrorBox) {
  // Connected before the window's hook, so that it runs just before it.
  bool armed = false;
  const QMetaObject::Connection arming =
      QObject::connect(qApp, &QApplication::focusChanged, [&armed](QWidget*, QWidget*) {
        if (armed) FailNextAllocation();
        armed = false;
      });
  ASSERT_NO_FATAL_FAILURE(SetUp());
  Read();
  TypeOver(w->edSpeedUserDefined, QStringLiteral("80"));
  ASSERT_TRUE(w->Document.History().IsOpen());
  armed = true;
  EXPECT_NO_THROW(Leave());
  QObject::disconnect(arming);
  ASSERT_NO_FATAL_FAILURE(ExpectOutOfMemoryBox());
  EXPECT_EQ(QApplication::focusWidget(), w->dg1);
  ExpectUsable();
}

TEST_F(SlotFaults, TheUpKeyThatEndsAStepShowsTheErrorBox) {
  Read();
  TypeOver(w->edICPBaseSet, QStringLiteral("12"));
  ASSERT_TRUE(w->Document.History().IsOpen());
  FailOnEvent arming(QEvent::KeyPress);
  w->edICPBaseSet->installEventFilter(&arming);
  arming.Arm();
  EXPECT_NO_THROW(QTest::keyClick(w->edICPBaseSet, Qt::Key_Up));
  w->edICPBaseSet->removeEventFilter(&arming);
  ASSERT_NO_FATAL_FAILURE(ExpectOutOfMemoryBox());
  EXPECT_EQ(w->edICPBaseSet->text(), QStringLiteral("13")) << "the key still steps";
  Leave();
  ExpectUsable();
}

}  // namespace

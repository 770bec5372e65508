// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/spinedit.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <algorithm>
#include <climits>

#include "widgets/accessibilityreport.h"
#include "widgets/announcer.h"
#include "widgets/exitnotifier.h"

namespace {

// Builds a spin edit from a QLineEdit with two child arrow buttons. The text is the only store of
// the value: Value() parses it afresh, and stepping or setting writes it back through CheckValue,
// which sets off textChanged and with it the accessibility report. Keys are recorded while the
// edit has the focus, so that releases can be matched to presses.
constexpr int kButtonWidth = 15;

// A click on an arrow gives the focus to the edit, its focus proxy, before
// the arrow gets the press, as a click on any other control moves the focus
// first (widgets/exitnotifier.h). Tab passes the arrows by, and they do not
// draw the edit's focus as their own.
class ArrowButton final : public QToolButton {
 public:
  ArrowButton(Qt::ArrowType arrow, QWidget* edit) : QToolButton(edit) {
    setArrowType(arrow);
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(edit);
    setAutoRepeat(true);
    setCursor(Qt::ArrowCursor);
  }

 protected:
  void initStyleOption(QStyleOptionToolButton* option) const override {
    QToolButton::initStyleOption(option);
    option->state &= ~QStyle::State_HasFocus;
  }
};

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent)
    : QLineEdit(parent), up_(new ArrowButton(Qt::UpArrow, this)), down_(new ArrowButton(Qt::DownArrow, this)) {
  setText(QStringLiteral("0"));
  up_->setAccessibleName(QStringLiteral("Больше"));
  down_->setAccessibleName(QStringLiteral("Меньше"));
  // Connected after the initial setText, so the starting "0" is not reported.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!AccessibilityListening()) return;
    QAccessibleValueChangeEvent changed(this, Value());
    ReportAccessibility(changed);
  });
  connect(up_, &QToolButton::clicked, this, &TSpinEdit::StepUp);
  connect(down_, &QToolButton::clicked, this, &TSpinEdit::StepDown);
  NotifyExit(this, [this] { Exit(); });
  PlaceButtons();
}

// Keep min at or below max, as CheckValue passes both to std::clamp. The text already in the edit
// is not adjusted.
void TSpinEdit::SetRange(int min, int max, int increment) {
  min_ = min;
  max_ = max;
  increment_ = increment;
}

int TSpinEdit::Value() const {
  if (!ReadInteger) {
    bool ok = false;
    const int value = text().toInt(&ok);
    return ok ? value : min_;
  }
  std::int32_t value = 0;
  return ReadInteger(text().toStdString(), value) ? value : min_;
}

// The wide parameter lets a step overflow int without harm: 2147483647 + 1 arrives as 2147483648
// and is cut back to INT_MAX, even when the range sets no bounds.
int TSpinEdit::CheckValue(long long value) const {
  if (max_ != min_) value = std::clamp<long long>(value, min_, max_);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void TSpinEdit::SetValue(int value) { setText(QString::number(CheckValue(value))); }

// Text that does not convert steps from the minimum: with minimum 1 and increment 1, "abc" stepped
// up becomes "2".
void TSpinEdit::Step(int direction) {
  setText(
      QString::number(CheckValue(static_cast<long long>(Value()) + direction * static_cast<long long>(increment_))));
}

void TSpinEdit::StepUp() { Step(+1); }
void TSpinEdit::StepDown() { Step(-1); }

void TSpinEdit::Exit() {
  if (OnExit) OnExit();
  // Read after OnExit, so a text the handler sets is what gets checked. Unreadable text reads as
  // the minimum, which is in range, and so stays as typed.
  const int value = Value();
  if (CheckValue(value) == value) return;
  const QString was = text();
  SetValue(value);
  // The focus has gone on: the new value is said, as the field cannot say it.
  if (AccessibilityListening())
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(this))
      Announce(this,
               QStringLiteral("%1: %2 вне пределов, установлено %3").arg(iface->text(QAccessible::Name), was, text()));
}

void TSpinEdit::SetArrowsOnly(bool arrowsOnly) {
  arrowsOnly_ = arrowsOnly;
  PlaceButtons();
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  // Recorded before any handling, so that the release is matched whichever path the press takes.
  pressedKeys_.insert(event->key());
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    Step(event->key() == Qt::Key_Up ? +1 : -1);
    int key = event->key();
    // The step is already done, so a handler sees the new value, and setting the key to 0 does not
    // undo it.
    if (OnKeyDown) OnKeyDown(key, event->modifiers());
    event->accept();
    return;
  }
  DispatchKeyPress(
      *this, event, [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); }, CharFilter);
}

void TSpinEdit::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat is tested first, so that its releases leave the key in the set until the real one
  // comes.
  if (!event->isAutoRepeat() && pressedKeys_.remove(event->key())) DispatchKeyRelease(*this, event);
  QLineEdit::keyReleaseEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  // Releases after this go to another control; a key left here would make a later release look
  // like the edit's own.
  pressedKeys_.clear();
  QLineEdit::focusOutEvent(event);
}

void TSpinEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceButtons();
}

void TSpinEdit::PlaceButtons() {
  QRect area = rect();
  if (!arrowsOnly_) {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    area = area.adjusted(frame, frame, -frame, -frame);
    // QRect::right() is the last pixel inside, hence the + 1: with width 100 and frame 2, right is
    // 97 and left becomes 83, which is 15 pixels.
    area.setLeft(area.right() + 1 - kButtonWidth);
    setTextMargins(0, 0, kButtonWidth, 0);
  }
  const int upHeight = area.height() / 2;
  up_->setGeometry(area.x(), area.y(), area.width(), upHeight);
  // The lower arrow takes the odd pixel: a height of 21 splits into 10 and 11.
  down_->setGeometry(area.x(), area.y() + upHeight, area.width(), area.height() - upHeight);
}

#include "widgets/spinedit.h"

#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <climits>

#include "params/conversions.h"
#include "widgets/exitnotifier.h"

namespace {

constexpr int kButtonWidth = 15;

QToolButton* MakeArrow(Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRepeat(true);
  button->setCursor(Qt::ArrowCursor);
  return button;
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent)
    : QLineEdit(parent), up_(MakeArrow(Qt::UpArrow, this)), down_(MakeArrow(Qt::DownArrow, this)) {
  setText(QStringLiteral("0"));
  connect(up_, &QToolButton::pressed, this, &TSpinEdit::TakeFocus);
  connect(down_, &QToolButton::pressed, this, &TSpinEdit::TakeFocus);
  connect(up_, &QToolButton::clicked, this, &TSpinEdit::StepUp);
  connect(down_, &QToolButton::clicked, this, &TSpinEdit::StepDown);
  NotifyExit(this, [this] { Exit(); });
  PlaceButtons();
}

void TSpinEdit::SetRange(int min, int max, int increment) {
  min_ = min;
  max_ = max;
  increment_ = increment;
}

int TSpinEdit::Value() const {
  std::int32_t value = 0;
  return TryStrToInt(text().toStdString(), value) ? value : min_;
}

int TSpinEdit::CheckValue(long long value) const {
  if (max_ != min_) value = std::clamp<long long>(value, min_, max_);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void TSpinEdit::SetValue(int value) { setText(QString::number(CheckValue(value))); }

void TSpinEdit::Step(int direction) {
  setText(QString::number(CheckValue(static_cast<long long>(Value()) + direction * static_cast<long long>(increment_))));
}

void TSpinEdit::StepUp() { Step(+1); }
void TSpinEdit::StepDown() { Step(-1); }

void TSpinEdit::TakeFocus() {
  if (!hasFocus() && isEnabled()) setFocus(Qt::MouseFocusReason);
}

void TSpinEdit::Exit() {
  if (OnExit) OnExit();
  const int value = Value();
  if (CheckValue(value) != value) SetValue(value);
}

void TSpinEdit::SetArrowsOnly(bool arrowsOnly) {
  arrowsOnly_ = arrowsOnly;
  PlaceButtons();
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    Step(event->key() == Qt::Key_Up ? +1 : -1);
    int key = event->key();
    if (OnKeyDown) OnKeyDown(key, event->modifiers());
    event->accept();
    return;
  }
  DispatchKeyPress(*this, event, [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); }, CharFilter);
}

void TSpinEdit::keyReleaseEvent(QKeyEvent* event) {
  DispatchKeyRelease(*this, event);
  QLineEdit::keyReleaseEvent(event);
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
    area.setLeft(area.right() + 1 - kButtonWidth);
    setTextMargins(0, 0, kButtonWidth, 0);
  }
  const int upHeight = area.height() / 2;
  up_->setGeometry(area.x(), area.y(), area.width(), upHeight);
  down_->setGeometry(area.x(), area.y() + upHeight, area.width(), area.height() - upHeight);
}

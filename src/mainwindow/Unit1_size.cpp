// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size. It opens at the original form's size; made larger or
// smaller, the controls above the grid stay where they are, the grid and the
// status bars span the width, and the grid takes the change of height, as
// a form's anchored and bottom-aligned controls would. It is never made
// smaller than the fixed part and two grid rows need, unless the screen is
// smaller still: then the client area scrolls. The size is remembered with
// the recent files.
#include <QEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "mainwindow/Unit1.h"
#include "mainwindow/windowsettings.h"
#include "widgets/drawgrid.h"
#include "widgets/statusbar.h"

namespace {

// The client area lays out its lower part whenever its size changes.
class ClientResizes final : public QObject {
 public:
  ClientResizes(QWidget* client, std::function<void()> resized) : QObject(client), resized_(std::move(resized)) {
    client->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) resized_();
    return false;
  }

 private:
  std::function<void()> resized_;
};

// The corner of a frame of size `framed`, moved as little as it must be to
// keep the frame on `free`; its top left edges win.
QPoint KeptOn(const QRect& free, QPoint corner, QSize framed) {
  return {std::max(free.left(), std::min(corner.x(), free.right() + 1 - framed.width())),
          std::max(free.top(), std::min(corner.y(), free.bottom() + 1 - framed.height()))};
}

}  // namespace

void TfrmMain::BuildClientArea() {
  auto* scroller = new QScrollArea(this);
  scroller->setObjectName(QStringLiteral("ClientScroller"));
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  scroller->setFocusPolicy(Qt::NoFocus);
  ClientArea = new QWidget;
  ClientArea->setFocusPolicy(Qt::NoFocus);
  ClientArea->resize(kClientWidth, kClientHeight);
  scroller->setWidget(ClientArea);
  setCentralWidget(scroller);
  new ClientResizes(ClientArea, Guard([this] { StackLowerArea(); }));
}

// Bottom-aligned from the bottom edge up: sb1, sb3, sb2, then dg1, whose
// top edge stays where the original form has it.
void TfrmMain::StackLowerArea() {
  const int width = ClientArea->width();
  int bottom = ClientArea->height();
  for (TStatusBar* bar : {sb1, sb3, sb2}) {
    const int height = bar->height();
    bottom -= height;
    bar->setGeometry(0, bottom, width, height);
  }
  const int gridHeight = std::max(0, kGridHeight + ClientArea->height() - kClientHeight);
  dg1->setGeometry(0, bottom - gridHeight, width, gridHeight);
}

QSize TfrmMain::MinimumClientSize() const {
  return {kClientWidth, kClientHeight - kGridHeight + 2 * dg1->DefaultRowHeight()};
}

// Until the window manager has framed the window, its frame is taken to be
// the style's title bar and window border.
QSize TfrmMain::RoomOnScreen() const {
  const QScreen* where = screen();
  if (where == nullptr) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  if (frame.isNull()) {
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    frame = QMargins(border, border + style()->pixelMetric(QStyle::PM_TitleBarHeight), border, border);
  }
  return where->availableGeometry().size().shrunkBy(frame);
}

QSize TfrmMain::MinimumWindowSize() const {
  // The height the window's layout gives the menu bar.
  return MinimumClientSize() + QSize(0, menuBar()->heightForWidth(kClientWidth));
}

void TfrmMain::SizeWindow() {
  const int menu = menuBar()->heightForWidth(kClientWidth);
  ClientArea->setMinimumSize(MinimumClientSize());
  const QSize room = RoomOnScreen();
  setMinimumSize(MinimumWindowSize().boundedTo(room));

  wantedSize_ = settings_->WindowSize();
  if (!wantedSize_.isValid()) wantedSize_ = QSize(kClientWidth, kClientHeight + menu);
  wantedSize_ = wantedSize_.expandedTo(minimumSize());
  // On a screen too short for the client area it scrolls; its scroll bar
  // then takes room beside it rather than the width it needs.
  if (wantedSize_.boundedTo(room).height() < MinimumWindowSize().height())
    wantedSize_ = wantedSize_.expandedTo({kClientWidth + style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0});
  resize(wantedSize_.boundedTo(room));
  // Centred as the original form is; move() places the frame's corner.
  if (const QScreen* where = screen()) {
    const QRect free = where->availableGeometry();
    move(KeptOn(free, free.center() - rect().center(), size() + free.size() - room));
  }
  if (settings_->WindowMaximized()) setWindowState(windowState() | Qt::WindowMaximized);
}

// Once the window manager has framed the window, its real frame takes the
// estimate's place: a window the estimate kept smaller than it wanted grows
// into the room there is, and one whose frame reaches past the screen's
// edge moves back onto it.
void TfrmMain::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (framed_ || !isVisible() || windowHandle() == nullptr || windowHandle()->frameMargins().isNull()) return;
  framed_ = true;
  const QScreen* where = screen();
  if (where == nullptr || windowState() != Qt::WindowNoState || size() == wantedSize_) return;
  const QSize room = RoomOnScreen();
  setMinimumSize(MinimumWindowSize().boundedTo(room));
  resize(wantedSize_.boundedTo(room));
  move(KeptOn(where->availableGeometry(), pos(), size().grownBy(windowHandle()->frameMargins())));
}

void TfrmMain::RememberWindowSize() {
  settings_->SetWindowSize(isMaximized() ? normalGeometry().size() : size(), isMaximized());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/exitnotifier.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

namespace {

// Drops the mouse press being delivered, or, when none comes, ends with the
// current round of the event loop.
class PressDropper final : public QObject {
 public:
  PressDropper() {
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] { deleteLater(); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (done_ || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick))
      return false;
    done_ = true;
    qApp->removeEventFilter(this);
    deleteLater();
    return true;
  }

 private:
  bool done_ = false;
};

}  // namespace

void NotifyExit(QWidget* control, std::function<void()> onExit) {
  QObject::connect(qApp, &QApplication::focusChanged, control,
                   [control, onExit = std::move(onExit), away = false](QWidget* old, QWidget* now) mutable {
                     if (old != control && !away) return;
                     // Another window, or the menu bar that Alt puts into keyboard mode,
                     // only borrows the focus: the control stays the window's current
                     // control until another control of the window takes the focus.
                     if (now == nullptr || now->window() != control->window() || qobject_cast<QMenuBar*>(now)) {
                       away = true;
                       return;
                     }
                     away = false;
                     if (now == control || !control->isEnabled()) return;
                     // A click moves the focus before the clicked control gets its
                     // press. When a box shown by the exit takes the release, the press
                     // would leave that control held down with no release to come (a
                     // button shown pressed, an arrow stepping on and on): it is dropped.
                     const bool mouseHeld = QGuiApplication::mouseButtons() != Qt::NoButton;
                     onExit();
                     if (mouseHeld && QGuiApplication::mouseButtons() == Qt::NoButton) new PressDropper;
                   });
}

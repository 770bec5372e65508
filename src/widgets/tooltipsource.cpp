// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/tooltipsource.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace {

// An event filter that answers a widget's tooltip events with text computed for the mouse
// position. ProvideToolTips makes one as a child of the widget, which thereby owns and deletes it.
class ToolTipSource final : public QObject {
 public:
  ToolTipSource(QWidget* widget, std::function<QString(QPoint)> text) : QObject(widget), text_(std::move(text)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = text_(help->pos());
    if (text.isEmpty()) {
      // Takes down a tooltip still showing for an earlier point.
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), text, static_cast<QWidget*>(watched));
    }
    // Handled in both cases, so the widget's own tooltip handling does not run.
    return true;
  }

 private:
  std::function<QString(QPoint)> text_;
};

}  // namespace

void ProvideToolTips(QWidget* widget, std::function<QString(QPoint)> text) {
  new ToolTipSource(widget, std::move(text));
}

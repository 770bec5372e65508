#include "widgets/exitnotifier.h"

#include <QApplication>
#include <QWidget>

void NotifyExit(QWidget* control, std::function<void()> onExit) {
  QObject::connect(qApp, &QApplication::focusChanged, control,
                   [control, onExit = std::move(onExit)](QWidget* old, QWidget* now) {
                     if (old != control || now == nullptr) return;
                     if (now->window() != control->window()) return;
                     onExit();
                   });
}

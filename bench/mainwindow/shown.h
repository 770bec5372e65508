// SPDX-License-Identifier: GPL-3.0-or-later
// Shows a window and returns once it is exposed and its first paint is
// done. The benchmarks then leave with _Exit: start-up is measured, not the
// tearing down.
#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

inline void ShowAndSettle(QWidget& window) {
  window.show();
  while (!window.windowHandle()->isExposed()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the GUI benchmarks use it: shown offscreen, with its
// defaults.txt in a scratch folder and message boxes that only count.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "mainwindow/Unit1.h"
#include "widgets/messagebox.h"

class SilentBoxes final : public IMessageBoxes {
 public:
  void Show(QWidget*, const QString&, const QString&, MsgIcon) override { ++Shown; }
  int Shown = 0;
};

// Counts the paint events a widget gets.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Count;
    return false;
  }
};

struct BenchWindowBase {
  QTemporaryDir exeDir, configDir;
  SilentBoxes boxes;
  std::unique_ptr<TfrmMain> w;

  BenchWindowBase() {
    TfrmMainOptions options;
    options.MessageBoxes = &boxes;
    options.DecimalSeparator = ',';
    options.ExeDir = exeDir.path();
    options.ConfigDir = configDir.path();
    w = std::make_unique<TfrmMain>(options);
    w->show();
    QApplication::processEvents();
  }
};

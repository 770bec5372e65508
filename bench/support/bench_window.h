// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the GUI benchmarks use it: shown offscreen, with its
// defaults.txt in a scratch folder and message boxes that only count.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "hexfile/image.h"
#include "mainwindow/Unit1.h"
#include "widgets/drawgrid.h"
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

// `image` as a read of a file holding its bytes 0..total-1 leaves it: Total
// `total`, a new baseline, the grid's rows, the grid focused and painted.
inline void ShowAsRead(TfrmMain& w, std::unique_ptr<Tihr> image, std::int32_t total) {
  image->MinAddr = 0;
  image->MaxAddr = static_cast<std::uint32_t>(total - 1);
  w.Document.Take(std::move(image), "");
  w.Document.StartNewHistory();
  w.Refresh({.RowCount = true});
  w.dg1->setFocus();
  QApplication::processEvents();
}

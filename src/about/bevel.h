// SPDX-License-Identifier: GPL-3.0-or-later
// A separator: one horizontal line along the bottom edge of its box. The box
// takes the mouse presses inside it, so that a click there does nothing.
#pragma once

#include <QWidget>

class TBevel : public QWidget {
  Q_OBJECT
 public:
  explicit TBevel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

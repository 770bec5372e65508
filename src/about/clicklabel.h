// SPDX-License-Identifier: GPL-3.0-or-later
// A label that raises the mouse events of a classic desktop label, in its
// order: a left press released inside gives mouseDown, clicked, mouseUp; a
// release outside and the other buttons give mouseDown and mouseUp only.
// The text is plain text, never rich text.
#pragma once

#include <QLabel>

#include "about/clickgesture.h"

class TClickLabel : public QLabel {
  Q_OBJECT
 public:
  TClickLabel(const QString& text, QWidget* parent);

 signals:
  void mouseEnter();
  void mouseLeave();
  void mouseDown(Qt::MouseButton button);
  void mouseUp(Qt::MouseButton button);
  void clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ClickGesture click_;
};

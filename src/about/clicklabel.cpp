// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/clicklabel.h"

#include <QMouseEvent>

TClickLabel::TClickLabel(const QString& text, QWidget* parent) : QLabel(parent) {
  // Set before the text: the default format guesses, and would render a caption that looks like
  // HTML.
  setTextFormat(Qt::PlainText);
  setText(text);
}

void TClickLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  emit mouseEnter();
}

void TClickLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  emit mouseLeave();
}

void TClickLabel::mousePressEvent(QMouseEvent* event) {
  event->accept();
  click_.Press(event->button());
  emit mouseDown(event->button());
}

void TClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit mouseDown(event->button());
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Qt sends the release to the label that took the press even when the pointer has left it, hence
  // the test against rect(); both are in label coordinates.
  if (click_.Release(event->button(), rect().contains(event->position().toPoint()))) emit clicked();
  emit mouseUp(event->button());
}

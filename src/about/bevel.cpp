// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/bevel.h"

#include <QMouseEvent>
#include <QPainter>

TBevel::TBevel(QWidget* parent) : QWidget(parent) {}

void TBevel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Dark));
  // Rows count from 0, so a box 10 pixels high gets its line at y = 9.
  painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

// An accepted event goes no further; an ignored one would reach the parent.
void TBevel::mousePressEvent(QMouseEvent* event) { event->accept(); }
void TBevel::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void TBevel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

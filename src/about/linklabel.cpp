// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/linklabel.h"

#include <QKeyEvent>

TLinkLabel::TLinkLabel(const QString& text, const QString& target, QWidget* parent)
    : TClickLabel(text, parent), target_(target) {
  // Only the underline is set here; family and size come from the parent.
  QFont underlined;
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
  // Tab reaches it; a click still takes no focus, as before.
  setFocusPolicy(Qt::TabFocus);
}

void TLinkLabel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (!event->isAutoRepeat()) ActivateLink();
      event->accept();
      break;
    default:
      TClickLabel::keyPressEvent(event);
  }
}

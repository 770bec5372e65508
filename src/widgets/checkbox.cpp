// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/checkbox.h"

#include <QKeyEvent>

// Sends keys through the KeyEvents dispatch first: a press reaches QCheckBox by the callback
// handed over, a release is always passed on afterwards.
TCheckBox::TCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

void TCheckBox::keyPressEvent(QKeyEvent* event) {
  DispatchKeyPress(*this, event, [this](QKeyEvent* e) { QCheckBox::keyPressEvent(e); });
}

void TCheckBox::keyReleaseEvent(QKeyEvent* event) {
  DispatchKeyRelease(*this, event);
  QCheckBox::keyReleaseEvent(event);
}

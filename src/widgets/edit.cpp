// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/edit.h"

#include <QKeyEvent>

#include "widgets/exitnotifier.h"

// Runs OnExit through NotifyExit, hands DispatchKeyPress the base key handling as a callback, and
// dispatches key releases before QLineEdit handles them.
TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  NotifyExit(this, [this] {
    if (OnExit) OnExit();
  });
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  DispatchKeyPress(*this, event, [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); });
}

void TEdit::keyReleaseEvent(QKeyEvent* event) {
  DispatchKeyRelease(*this, event);
  QLineEdit::keyReleaseEvent(event);
}

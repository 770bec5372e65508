// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/keyevents.h"

#include <QApplication>
#include <QKeyEvent>

// Turns Qt key events into VCL-style callbacks. A press runs OnKeyDown first, then its character
// is worked out, tested by the accept filter, shown to OnKeyPress and at last handed to the
// control through deliver, while a release goes straight to OnKeyUp. Callbacks may be unset, so
// each one is tested before it is called.
QChar TypedChar(const QKeyEvent& event) {
  const int key = event.key();
  const Qt::KeyboardModifiers mods = event.modifiers();
  // Ctrl+C gives Key_C - Key_A + 1 = 3. Ctrl with Alt is left out because AltGr can arrive as that
  // pair and then types an ordinary character.
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
    return QChar(static_cast<char16_t>(key - Qt::Key_A + 1));
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QChar(u'\r');
    case Qt::Key_Backspace:
      return QChar(u'\b');
    case Qt::Key_Escape:
      return QChar(u'\x1B');
    case Qt::Key_Tab:
      return QChar(u'\t');
    case Qt::Key_Delete:
      return QChar();
    default:
      break;
  }
  const QString text = event.text();
  return text.isEmpty() ? QChar() : text.front();
}

void DispatchKeyPress(const KeyEvents& events, QKeyEvent* event, const std::function<void(QKeyEvent*)>& deliver,
                      const std::function<bool(QChar)>& accept) {
  int key = event->key();
  if (events.OnKeyDown) {
    events.OnKeyDown(key, event->modifiers());
    if (key == 0) {
      event->accept();
      return;
    }
  }
  QChar typed = TypedChar(*event);
  if (typed.isNull()) {
    deliver(event);
    return;
  }
  if (accept && !accept(typed)) {
    QApplication::beep();
    event->accept();
    return;
  }
  const QChar original = typed;
  if (events.OnKeyPress) events.OnKeyPress(typed);
  if (typed.isNull()) {
    event->accept();
    return;
  }
  if (typed == original) {
    deliver(event);
    return;
  }
  // Only the text differs from the original event, so the control still sees the real key and
  // modifiers.
  QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers(), QString(typed), event->isAutoRepeat(),
                     static_cast<quint16>(event->count()));
  deliver(&replaced);
  // Qt looks at the original event to decide whether the parent gets the key, so the control's
  // verdict is copied back.
  event->setAccepted(replaced.isAccepted());
}

void DispatchKeyRelease(const KeyEvents& events, QKeyEvent* event) {
  if (!events.OnKeyUp || event->isAutoRepeat()) return;
  int key = event->key();
  events.OnKeyUp(key, event->modifiers());
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The key events of a VCL control (OnKeyDown, OnKeyPress, OnKeyUp) as
// callbacks that a window hangs its handlers on, and the order in which a
// key press runs through them.
#pragma once

#include <QChar>
#include <Qt>
#include <functional>

class QKeyEvent;

struct KeyEvents {
  // A key went down (Key is the Qt key code). Setting Key to 0 eats the key:
  // the control neither handles it nor types its character.
  std::function<void(int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
  // A character is about to be typed. Setting Key to NUL drops it; setting
  // another character types that one instead.
  std::function<void(QChar& Key)> OnKeyPress;
  // A key came up (not for the releases of auto-repeat).
  std::function<void(int& Key, Qt::KeyboardModifiers Shift)> OnKeyUp;
};

// The character a key press types, as a Windows control sees it: Ctrl with a
// letter types its control character (Ctrl+V is 22), Enter 13, Backspace 8,
// Escape 27, Tab 9; otherwise the event's first character. NUL for a key
// that types nothing (arrows, Delete, a lone Shift).
QChar TypedChar(const QKeyEvent& event);

// Runs one key press through `events`: OnKeyDown; then, for a key that types
// a character, `accept` (the control's own typing filter, which drops a
// refused character with a beep) and OnKeyPress. `deliver` hands the event,
// or one carrying the replaced character, to the control's own handling; it
// is not called for a key that was eaten or dropped.
void DispatchKeyPress(const KeyEvents& events, QKeyEvent* event, const std::function<void(QKeyEvent*)>& deliver,
                      const std::function<bool(QChar)>& accept = {});

// Runs OnKeyUp for a key release that is not an auto-repeat.
void DispatchKeyRelease(const KeyEvents& events, QKeyEvent* event);

// SPDX-License-Identifier: GPL-3.0-or-later
// The exit event of a VCL control: it runs when the keyboard focus moves
// from the control to another control of the same window.
#pragma once

#include <functional>

class QWidget;

// Calls `onExit` each time the focus goes from `control` to another widget
// of its window, after that widget has the focus. Nothing runs when the
// window loses the focus (another window, a popup or a menu takes it), when
// the window's menu bar takes it for keyboard navigation (Alt), nor when the
// control loses it because it was disabled. A move from the menu bar or from
// another window straight to another control of the window is the control's
// exit. When a click took the focus and a box shown by `onExit` took the
// click's release, the click is dropped: the clicked control never sees it.
// The connection ends with `control`.
void NotifyExit(QWidget* control, std::function<void()> onExit);

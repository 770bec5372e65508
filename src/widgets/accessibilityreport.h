// SPDX-License-Identifier: GPL-3.0-or-later
// How the widgets of this folder tell assistive technology of a change:
//
//   if (AccessibilityListening()) {
//     QAccessibleEvent changed(widget, QAccessible::NameChanged);
//     ReportAccessibility(changed);
//   }
//
// Nothing is built or sent while nothing listens, which is the usual case.
// A test may listen in place of a screen reader: Qt hands events on only
// to a platform bridge, and the offscreen platform has none.
#pragma once

class QAccessibleEvent;

bool AccessibilityListening();
void ReportAccessibility(QAccessibleEvent& event);

// Receives every event the widgets report from now on, listening or not;
// null stops it. For tests.
using AccessibilityListener = void (*)(QAccessibleEvent* event);
void SetAccessibilityListener(AccessibilityListener listener);

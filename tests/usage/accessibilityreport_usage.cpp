// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of widgets/accessibilityreport.h, compiled.
#include "widgets/accessibilityreport.h"

#include <QAccessibleEvent>
#include <QWidget>

void AccessibilityReportUsage(QWidget* widget) {
  if (AccessibilityListening()) {
    QAccessibleEvent changed(widget, QAccessible::NameChanged);
    ReportAccessibility(changed);
  }
}

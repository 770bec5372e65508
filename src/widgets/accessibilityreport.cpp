// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/accessibilityreport.h"

#include <QAccessible>
#include <QAccessibleTableInterface>

namespace {
// While set, it stands in for Qt's own delivery: AccessibilityListening answers true and
// ReportAccessibility passes events to it alone. While null, both defer to QAccessible. It is
// plain shared state without a lock, and the event handed to it still belongs to the reporting
// caller.
AccessibilityListener gListener = nullptr;
}  // namespace

bool AccessibilityListening() { return gListener != nullptr || QAccessible::isActive(); }

void ReportAccessibility(QAccessibleEvent& event) {
  if (gListener == nullptr) {
    QAccessible::updateAccessibility(&event);
    return;
  }
  // What QAccessible::updateAccessibility does before a bridge sees it.
  if (event.type() == QAccessible::TableModelChanged)
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(event.object()))
      if (QAccessibleTableInterface* table = iface->tableInterface())
        table->modelChange(static_cast<QAccessibleTableModelChangeEvent*>(&event));
  gListener(&event);
}

void SetAccessibilityListener(AccessibilityListener listener) { gListener = listener; }

// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of widgets/menuitem_accessible.h, compiled.
#include "widgets/menuitem_accessible.h"

#include <QAction>

void MenuItemAccessibleUsage(QAction* rewriteAction) {
  DescribeByToolTip(rewriteAction);                      // while the window is built
  rewriteAction->setToolTip("Перезаписывает unit.hex");  // shown, and read as the description
}

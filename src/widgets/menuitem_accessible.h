// SPDX-License-Identifier: GPL-3.0-or-later
// A menu item that assistive technology describes by its tooltip, as it
// describes a button; Qt's own menu items have no description at all. The
// item's menus show the tooltip too.
//
//   DescribeByToolTip(rewriteAction);                      // while the window is built
//   rewriteAction->setToolTip("Перезаписывает unit.hex");  // shown, and read as the description
//
// The item is otherwise what Qt makes of it: named by its text without the
// '&' marks, its shortcut as its accelerator, pressed or opened by its
// action. Mark it before assistive technology first asks for it.
#pragma once

class QAccessibleInterface;
class QAction;
class QObject;

void DescribeByToolTip(QAction* action);

// The interface of an action marked so, or null (widgets/accessiblefactory.cpp).
QAccessibleInterface* DescribedMenuItemAccessible(QObject* object);

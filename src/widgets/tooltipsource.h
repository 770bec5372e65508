// SPDX-License-Identifier: GPL-3.0-or-later
// Tooltips computed when asked for: the widget's tooltip event asks `text`
// for the point under the mouse (in the widget's coordinates); an empty text
// shows none.
//
//   ProvideToolTips(grid->viewport(), [](QPoint pos) { return hintAt(pos); });
#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

void ProvideToolTips(QWidget* widget, std::function<QString(QPoint)> text);

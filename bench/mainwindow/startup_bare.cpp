// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick: a bare Qt window with one button.
#include <QApplication>
#include <QPushButton>
#include <cstdlib>

#include "shown.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QPushButton button(QStringLiteral("Ok"));
  ShowAndSettle(button);
  std::_Exit(0);
}

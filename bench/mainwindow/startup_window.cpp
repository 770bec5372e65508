// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start as main() does it, up to the shown main window.
#include <QApplication>
#include <cstdlib>

#include "mainwindow/startup.h"
#include "shown.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetUpApplication();
  TProgram program;
  ShowAndSettle(program.frmMain);
  std::_Exit(0);
}

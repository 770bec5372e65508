// cruiseconf: the configurator's window. It reads no arguments.
#include <QApplication>

#include "mainwindow/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetUpApplication();
  TProgram program;
  program.frmMain.show();
  return QApplication::exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf [FILE]: the configurator's window, reading FILE once it shows.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

#include "mainwindow/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetUpApplication();
  QApplication::setApplicationVersion(QStringLiteral(CRUISE_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Configurator for a car cruise-control unit: reads, shows, changes and writes\n"
                     "the unit's memory image as an Intel HEX file."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Intel HEX file to read once the window shows"),
                               QStringLiteral("[FILE]"));
  parser.process(app);
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    std::fprintf(stderr, "cruiseconf: one FILE at most (%lld given)\n%s", static_cast<long long>(files.size()),
                 qPrintable(parser.helpText()));
    return 2;
  }

  LoadQtTranslations();
  SetApplicationIcon();
  TProgram program;
  program.frmMain.show();
  // Read once the window shows, so that an error box has the window under it.
  if (!files.isEmpty())
    QTimer::singleShot(0, &program.frmMain, [&program, name = files.front()] { program.frmMain.OpenFile(name); });
  return QApplication::exec();
}

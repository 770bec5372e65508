// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf [FILE]: the configurator's window, reading FILE once it shows.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "mainwindow/startup.h"

namespace {

// The options and the argument, for both parses in main().
void DescribeArguments(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      QStringLiteral("Configurator for a car cruise-control unit: reads, shows, changes and writes\n"
                     "the unit's memory image as an Intel HEX file."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Intel HEX file to read once the window shows"),
                               QStringLiteral("[FILE]"));
}

// Whether the command line only asks for a text (--help, --help-all,
// --version). A QApplication ends the program where no display can be
// reached, so those are answered before one exists. A line that does not
// parse here (Qt's own options such as -platform among it) is left to the
// QApplication's parse.
bool AsksOnlyForText(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  DescribeArguments(parser);
  if (!parser.parse(arguments)) return false;
  const QStringList named = parser.optionNames();
  return std::any_of(named.begin(), named.end(), [](const QString& name) {
    return name == u"h" || name == u"help" || name == u"help-all" || name == u"v" || name == u"version";
  });
}

#if !defined(_WIN32)
QtMessageHandler gQtHandler = nullptr;

// What an environment variable holds, for the message below.
QByteArray Shown(const char* name) {
  return qEnvironmentVariableIsSet(name) ? name + QByteArray("=") + qgetenv(name) : name + QByteArray(" is not set");
}

// While the QApplication starts: where no platform plugin starts (no display
// to reach), Qt ends the program with abort() and a hint to reinstall it that
// misleads. Its warnings above say what failed; this says what is missing and
// ends with status 1 instead of a crash. Every other message is Qt's own.
void NoDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg || !message.contains(u"platform plugin")) return gQtHandler(type, context, message);
  std::fprintf(stderr,
               "cruiseconf: no display to show the window on (%s, %s, %s).\n"
               "Start it in a desktop session; cruiseconf-cli needs no display.\n",
               Shown("DISPLAY").constData(), Shown("WAYLAND_DISPLAY").constData(),
               Shown("QT_QPA_PLATFORM").constData());
  std::fflush(stderr);
  std::_Exit(1);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral("cruiseconf"));
  QCoreApplication::setApplicationVersion(QStringLiteral(CRUISE_VERSION));
  if (AsksOnlyForText(argc, argv)) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    DescribeArguments(parser);
    parser.process(app);  // prints the text and ends the program
  }

#if !defined(_WIN32)
  gQtHandler = qInstallMessageHandler(NoDisplayHandler);
#endif
  QApplication app(argc, argv);
#if !defined(_WIN32)
  qInstallMessageHandler(gQtHandler);
#endif
  AddBundledFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
  SetUpApplication();

  QCommandLineParser parser;
  DescribeArguments(parser);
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

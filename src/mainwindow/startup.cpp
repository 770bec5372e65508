// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/startup.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>

#include "hexfile/savesignals.h"

#include "widgets/accessiblefactory.h"

namespace {

// The menu bar's overflow button never shows here (four short menus over a
// fixed 628-pixel window), yet QMenuBar loads its standard icon when it is
// made, and loading that one image reads every image-format plugin.
class TAppStyle : public QProxyStyle {
 public:
  TAppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}
  QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const override {
    if (pixmap == SP_ToolBarHorizontalExtensionButton || pixmap == SP_ToolBarVerticalExtensionButton) return QIcon();
    return QProxyStyle::standardIcon(pixmap, option, widget);
  }
};

}  // namespace

void SetUpApplication() {
  // A size limit (ulimit -f) then fails the save's write with "File too
  // large" in the standard error box, instead of ending the program and
  // its unsaved edits.
  IgnoreFileSizeSignal();
  // Not the display name: Qt would append it to every window title. The
  // application title "Trimbax (fw 4.7.7a)" heads the error boxes instead.
  QApplication::setApplicationName(QStringLiteral("cruiseconf"));
  QApplication::setFont(WindowFont());
  QApplication::setStyle(new TAppStyle);
  InstallAccessibleInterfaces();
}

QStringList AddBundledFonts(const QString& folder) {
  QStringList families;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
    const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
    if (id < 0) continue;
    for (const QString& family : QFontDatabase::applicationFontFamilies(id))
      if (!families.contains(family)) families << family;
  }
  return families;
}

bool LoadQtTranslations() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void SetApplicationIcon() {
  QIcon icon;
  for (const char* size : {"48", "256"})
    icon.addFile(QStringLiteral(":/icons/" CRUISE_APP_ID "-%1.png").arg(QLatin1String(size)));
  QApplication::setWindowIcon(icon);
  // Ties the running window to its desktop entry (its name and icon in a
  // Wayland session).
  QGuiApplication::setDesktopFileName(QStringLiteral(CRUISE_APP_ID));
}

TProgram::TProgram(const TfrmMainOptions& options) : frmMain(options), frmAbout(&frmMain) {
  frmMain.SetAboutWindow(&frmAbout);
}

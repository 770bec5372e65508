// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start: the main window, then the About window hidden, shown
// modally by F1 and its menu item.
#include "mainwindow/startup.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <utility>

#include "mainwindow/window_fixture.h"

namespace {

TEST(Program, TheAboutWindowStartsHiddenAndF1ShowsItModally) {
  WindowUnderTest folders;
  TfrmMainOptions options;
  options.MessageBoxes = &folders.Boxes;
  options.ExeDir = folders.ExeDir.path();
  options.ConfigDir = folders.ConfigDir.path();
  TProgram program(options);
  EXPECT_FALSE(program.frmAbout.isVisible());
  EXPECT_EQ(program.frmAbout.parentWidget(), &program.frmMain);
  program.frmMain.show();
  program.frmMain.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&program.frmMain));

  for (const bool byKey : {true, false}) {
    QWidget* modal = nullptr;
    QTimer::singleShot(0, [&] {
      modal = QApplication::activeModalWidget();
      if (modal) modal->close();
    });
    if (byKey)
      QTest::keyClick(program.frmMain.btReadFromFile, Qt::Key_F1);
    else
      program.frmMain.N11->trigger();
    EXPECT_EQ(modal, &program.frmAbout) << (byKey ? "F1" : "menu item");
    EXPECT_FALSE(program.frmAbout.isVisible());
  }
  EXPECT_TRUE(folders.Boxes.Shown.empty()) << folders.ShownTexts();
}

// The window is Russian, so Qt's own texts are too, whatever the system's
// language; the icon is the desktop's.
TEST(Program, QtSpeaksRussianAndTheWindowHasItsIcon) {
  const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
  ASSERT_TRUE(LoadQtTranslations()) << "qtbase_ru.qm of qt6-translations-l10n";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
  EXPECT_EQ(cancel, "Cancel");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Перейти к:"));

  SetApplicationIcon();
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(48, 48)) && sizes.contains(QSize(256, 256))) << sizes.size();
  EXPECT_EQ(QGuiApplication::desktopFileName(), "io.github.cruiseconf.Cruiseconf");
}

// Where the fonts come from: the Windows build's own folder beside the
// program, elsewhere Debian's fonts-liberation2.
QString LiberationFolder() {
#if defined(CRUISE_FONTS)
  return QStringLiteral(CRUISE_FONTS);
#else
  return QStringLiteral("/usr/share/fonts/truetype/liberation2");
#endif
}

// Every font file of the folder is added, anything else in it is passed
// over, and a folder that is not there adds nothing.
TEST(Program, TheFontsBesideTheProgramAreAddedWhereThereAreAny) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.filePath(QStringLiteral("fonts"));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const char* name : {"LiberationSans-Regular.ttf", "LiberationMono-Regular.ttf"})
    ASSERT_TRUE(QFile::copy(LiberationFolder() + u'/' + QLatin1String(name), folder + u'/' + QLatin1String(name)))
        << name;
  for (const auto& [name, text] : {std::pair{"broken.ttf", "not a font"}, std::pair{"OFL.txt", "the licence"}}) {
    QFile file(folder + u'/' + QLatin1String(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  const struct {
    QString folder;
    QStringList families;
  } cases[] = {
      {folder, {QStringLiteral("Liberation Mono"), QStringLiteral("Liberation Sans")}},
      {dir.filePath(QStringLiteral("missing")), {}},
  };
  for (const auto& c : cases) {
    QStringList families = AddBundledFonts(c.folder);
    families.sort();
    EXPECT_EQ(families, c.families) << c.folder.toStdString();
  }
}

}  // namespace

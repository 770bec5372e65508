// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start: the main window, then the About window hidden, shown
// modally by F1 and its menu item.
#include "mainwindow/startup.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QPushButton>
#include <QTimer>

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

}  // namespace

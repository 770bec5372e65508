// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry point for widget tests: one QApplication for the whole program.
#include <gtest/gtest.h>
#include <QApplication>

#include "mainwindow/startup.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
#if defined(CRUISE_FONTS)
  // The fonts the Windows build carries beside the program, which Windows lacks.
  AddBundledFonts(QStringLiteral(CRUISE_FONTS));
#endif
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start, shared by main() and the start-up benchmark: the
// application's settings, then the main window (whose creation runs
// FormCreate and so Defaults), then the About window, hidden.
#pragma once

#include <QString>
#include <QStringList>

#include "about/Unit2.h"
#include "mainwindow/Unit1.h"

// The application name, font and style, the widgets' accessible interfaces,
// and SIGXFSZ ignored (hexfile/savesignals.h). Call once, after the
// QApplication exists and before any window.
void SetUpApplication();

// Adds the fonts in FOLDER (*.ttf) to those the application may use, and
// returns their families. The window's layout is measured in Liberation Sans
// and Liberation Mono, which Windows lacks, so the Windows zip and installer
// carry them in fonts/ beside the program; elsewhere the system provides
// them and there is no such folder. Call after the QApplication exists.
QStringList AddBundledFonts(const QString& folder);

// Qt's own Russian texts (the dialogs' buttons and labels, the standard
// buttons), whatever the system's language, since the window is Russian.
// False when the translation files are not installed.
bool LoadQtTranslations();

// The icon the desktop shows for the running window, and the desktop entry
// it belongs to.
void SetApplicationIcon();

struct TProgram {
  explicit TProgram(const TfrmMainOptions& options = {});
  TfrmMain frmMain;
  TfrmAbout frmAbout;  // a child of frmMain, released before it
};

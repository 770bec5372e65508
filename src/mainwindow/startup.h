// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start, shared by main() and the start-up benchmark: the
// application's settings, then the main window (whose creation runs
// FormCreate and so Defaults), then the About window, hidden.
#pragma once

#include "about/Unit2.h"
#include "mainwindow/Unit1.h"

// The application name, font and style, the widgets' accessible interfaces,
// and SIGXFSZ ignored (hexfile/savesignals.h). Call once, after the
// QApplication exists and before any window.
void SetUpApplication();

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

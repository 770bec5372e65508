// The program's start, shared by main() and the start-up benchmark: the
// application's settings, then the main window (whose creation runs
// FormCreate and so Defaults), then the About window, hidden.
#pragma once

#include "about/Unit2.h"
#include "mainwindow/Unit1.h"

// The application name (for the per-user configuration folder), font and
// style, and SIGXFSZ ignored (hexfile/savesignals.h). Call once, after the
// QApplication exists and before any window.
void SetUpApplication();

struct TProgram {
  explicit TProgram(const TfrmMainOptions& options = {});
  TfrmMain frmMain;
  TfrmAbout frmAbout;  // a child of frmMain, released before it
};

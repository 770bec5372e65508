// SPDX-License-Identifier: GPL-3.0-or-later
// The Defaults and Empty commands: a fresh 512-byte image of 0xFF, with the
// parameter block from defaults.txt (Defaults) or left at 0xFF (Empty).
#include "mainwindow/Unit1.h"
#include "params/defaultsfile.h"

// The run at the window's start finds nothing unsaved, so it never asks.
// defaults.txt is read and every line of it applied to a copy of the
// controls before anything changes: a file that cannot be read or made, or a
// line that does not apply, leaves the image shown, its fields and its file
// as they were. Only at the start, with no image yet, the fresh one is made
// all the same.
void TfrmMain::btDefaultsClick(QObject*) {
  if (!ConfirmDiscardChanges()) return;
  ParamControls controls = ReadControls();
  try {
    ApplyDefaultLines(LoadOrCreateDefaults(LocateDefaults(defaultsPlaces_), separator_), controls, separator_);
  } catch (...) {
    if (!Document.HexImage()) {
      Document.MakeFresh(ImageOrigin::Defaults);
      StartNewHistory();
    }
    throw;
  }
  SetParamControlsEnabled(true);
  Document.MakeFresh(ImageOrigin::Defaults);
  {
    const FlagGuard updating(State.Updating);
    WriteControls(controls);
    AlignUdSSWithEdSS();
  }
  ControlsToData();
  Document.StartNewHistory();
  State.Reset();
  Refresh({.SelectionMoved = true, .RowCount = true});
  // After the refresh, which takes the new image as not yet marked.
  ShowRangeMarks();
  ShowTotal();
}

void TfrmMain::btEmptyClick(QObject*) {
  if (!ConfirmDiscardChanges()) return;
  Document.MakeFresh(ImageOrigin::Empty);
  State.Reset();
  State.MouseHeld = false;
  SetParamControlsEnabled(false);
  ShowRangeMarks(false);
  Refresh({.RowCount = true});
  ShowTotal();
}

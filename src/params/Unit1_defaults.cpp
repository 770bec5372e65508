// SPDX-License-Identifier: GPL-3.0-or-later
// The Defaults and Empty commands: a fresh 512-byte image of 0xFF, with the
// parameter block from defaults.txt (Defaults) or left at 0xFF (Empty).
#include "mainwindow/Unit1.h"
#include "params/defaultimage.h"
#include "params/defaultsfile.h"

namespace {

// The one image record, created and cleared when there is none yet, then
// the fresh 512 bytes of 0xFF.
void StartFreshImage(EditorState& state) {
  if (!state.HexImage) state.HexImage = ClearedImage();
  FreshImage(state.Buffer.get(), state.Total, *state.HexImage);
}

}  // namespace

// The run at the window's start finds nothing unsaved, so it never asks.
// defaults.txt is read before anything changes: a file that cannot be read
// or made leaves the image shown, its fields and its file as they were.
// Only at the start, with no image yet, the fresh one is made all the same.
void TfrmMain::btDefaultsClick(QObject* Sender) {
  if (!ConfirmDiscardChanges()) return;
  std::vector<std::string> lines;
  try {
    lines = LoadOrCreateDefaults(LocateDefaults(defaultsPlaces_), separator_);
  } catch (...) {
    if (!State.HexImage) {
      StartFreshImage(State);
      StartNewHistory();
      shownCommand_ = QStringLiteral("«По умолчанию»");
    }
    throw;
  }
  SetParamControlsEnabled(true);
  StartFreshImage(State);
  StartNewHistory();
  shownFile_.clear();
  shownCommand_ = QStringLiteral("«По умолчанию»");
  {
    const FlagGuard updating(State.Updating);
    ParamControls controls = ReadControls();
    try {
      ApplyDefaultLines(lines, controls, separator_);
    } catch (...) {
      // The lines applied before the failing one keep their effect.
      WriteControls(controls);
      throw;
    }
    WriteControls(controls);
    AlignUdSSWithEdSS();
  }
  ChangeParams(Sender);
  RefreshGrid();
  ShowTotal();
  StartNewHistory();
}

void TfrmMain::btEmptyClick(QObject*) {
  if (!ConfirmDiscardChanges()) return;
  StartFreshImage(State);
  StartNewHistory();
  shownFile_.clear();
  shownCommand_ = QStringLiteral("«Пустой»");
  State.Reset();
  State.MouseHeld = false;
  RefreshGrid();
  SetParamControlsEnabled(false);
  ShowTotal();
  ShowRangeMarks(false);
}

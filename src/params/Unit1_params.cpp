// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter controls and the block at offsets 10..22: the window maps
// its widgets to a ParamControls value and back; the byte logic is the
// codec's (params/paramblock.h).
#include <QLineEdit>
#include <algorithm>
#include <climits>

#include "mainwindow/Unit1.h"
#include "params/conversions.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"

namespace {

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

void SetText(QLineEdit* edit, const std::string& text) { edit->setText(QString::fromStdString(text)); }

}  // namespace

ParamControls TfrmMain::ReadControls() const {
  ParamControls c;
  c.TableIndex = cbCurrentTableSet->ItemIndex();
  c.SubThrottleDiap = Text(edSubThrottleDiap);
  c.AddThrottleDiap = Text(edAddThrottleDiap);
  c.SpeedUserDefined = Text(edSpeedUserDefined);
  c.ThrottleShftCorr = Text(edThrottleShft_Corr);
  c.AproxOnOff = cbAproxOnOff->isChecked();
  c.ICPBaseSet = Text(edICPBaseSet);
  c.SS = Text(edSS);
  return c;
}

// In offset order; a control that already shows its content fires nothing.
void TfrmMain::WriteControls(const ParamControls& c) {
  cbCurrentTableSet->SetItemIndex(c.TableIndex);
  SetText(edSubThrottleDiap, c.SubThrottleDiap);
  SetText(edAddThrottleDiap, c.AddThrottleDiap);
  SetText(edSpeedUserDefined, c.SpeedUserDefined);
  SetText(edThrottleShft_Corr, c.ThrottleShftCorr);
  cbAproxOnOff->setChecked(c.AproxOnOff);
  SetText(edICPBaseSet, c.ICPBaseSet);
  SetText(edSS, c.SS);
}

void TfrmMain::ControlsToData() { Document.WriteBlock(ReadControls(), separator_); }

void TfrmMain::DataToControls() {
  const FlagGuard updating(State.Updating);
  ParamControls controls = ReadControls();
  try {
    DecodeBlock(Document.Buffer(), separator_, controls);
  } catch (...) {
    // The fields filled before the failing byte show their new contents.
    WriteControls(controls);
    throw;
  }
  WriteControls(controls);
  AlignUdSSWithEdSS();
}

void TfrmMain::AlignUdSSWithEdSS() {
  const std::string text = Text(edSS);
  if (!IsFloatStr(text, separator_)) return;
  const long long hundredths = HundredthsFromText(text, separator_);
  udSS->SetValue(static_cast<int>(std::clamp<long long>(hundredths, INT_MIN, INT_MAX)));
}

void TfrmMain::ChangeParams(QObject* Sender) {
  if (State.Updating) return;
  BeginEdit(EditSource{Sender, -1}, kBlockFirst, kBlockLast);
  ControlsToData();
  State.Reset();
  RefreshGrid();
  RefreshCellStatus(0, Document.Total() - 1);
  if (Sender == edSS) {
    const FlagGuard updating(State.Updating);
    AlignUdSSWithEdSS();
  }
  if (arrowStep_)
    CommitEdit();
  else
    UpdateEditActions();
  ShowChangeMarks();
}

void TfrmMain::udSSChange(QObject*) {
  if (State.Updating) return;
  edSS->setText(QString::fromStdString(HundredthsToText(udSS->Value(), separator_)));
}

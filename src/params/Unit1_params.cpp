// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter controls and the block at offsets 10..22: the window maps
// its widgets to a ParamControls value and back; the byte logic is the
// codec's (params/paramblock.h).
#include <QLineEdit>
#include <algorithm>
#include <climits>

#include "mainwindow/Unit1.h"
#include "params/conversions.h"
#include "params/settingscheck.h"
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

void TfrmMain::ControlsToData() { WriteBlock(ReadControls(), separator_, State); }

void TfrmMain::DataToControls() {
  bool complete = true;
  {
    const FlagGuard updating(State.Updating);
    ParamControls controls = ReadControls();
    const std::array<bool, kSettingCount> filled = DecodeSettings(State.Buffer.get(), separator_, controls);
    // A field the block cannot fill shows no value rather than one of the
    // image before; its range label says why (ShowRangeMarks).
    if (!filled[6]) controls.ICPBaseSet.clear();
    if (!filled[7]) controls.SS.clear();
    complete = filled[6] && filled[7];
    WriteControls(controls);
    AlignUdSSWithEdSS();
  }
  ShowRangeMarks();
  if (complete) return;
  // The error of the first byte that is not packed BCD, as the box shows it.
  ParamControls scratch;
  DecodeBlock(State.Buffer.get(), separator_, scratch);
}

int TfrmMain::SettingOf(const QObject* control) const {
  const QObject* const controls[] = {cbCurrentTableSet, edSubThrottleDiap, edAddThrottleDiap, edSpeedUserDefined,
                                     edThrottleShft_Corr, cbAproxOnOff, edICPBaseSet, edSS};
  static_assert(std::size(controls) == kSettingCount);
  for (std::size_t k = 0; k < std::size(controls); ++k)
    if (controls[k] == control) return static_cast<int>(k);
  return -1;
}

void TfrmMain::AlignUdSSWithEdSS() {
  const std::string text = Text(edSS);
  if (!IsFloatStr(text, separator_)) return;
  const long long hundredths = HundredthsFromText(text, separator_);
  udSS->SetValue(static_cast<int>(std::clamp<long long>(hundredths, INT_MIN, INT_MAX)));
}

void TfrmMain::ChangeParams(QObject* Sender) {
  if (State.Updating) return;
  // A setting's control writes that setting's bytes; the Defaults command
  // the whole block.
  const int setting = SettingOf(Sender);
  if (setting < 0) {
    BeginEdit(EditSource{Sender, -1}, kBlockFirst, kBlockLast);
    ControlsToData();
  } else {
    const SettingField& field = kSettingFields[setting];
    BeginEdit(EditSource{Sender, -1}, static_cast<std::int32_t>(field.First), static_cast<std::int32_t>(field.Last));
    WriteSetting(static_cast<std::size_t>(setting), ReadControls(), separator_, State);
  }
  State.Reset();
  RefreshGrid();
  if (Sender == edSS) {
    const FlagGuard updating(State.Updating);
    AlignUdSSWithEdSS();
  }
  ShowRangeMarks();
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

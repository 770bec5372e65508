// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter controls and the block at offsets 10..22: the window maps
// its widgets to a ParamControls value and back; the byte logic is the
// codec's (params/paramblock.h).
#include <QLineEdit>
#include <algorithm>
#include <climits>

#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "params/conversions.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"
#include "windowrules/errortext.h"

namespace {

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

void SetText(QLineEdit* edit, const std::string& text) { edit->setText(QString::fromStdString(text)); }

// A setting's bytes as the grid addresses them: "000014", "000015 и 000016".
std::string BytesText(const SettingRow& row) {
  std::string text = HexDigits(static_cast<std::uint32_t>(row.First), 6);
  if (row.Last != row.First) text += " и " + HexDigits(static_cast<std::uint32_t>(row.Last), 6);
  return text;
}

// What the conversion error of a fill means to the user, in the window's
// language, below the error's own text: the settings whose bytes are not
// packed BCD and their fields left empty, that an erased unit reads so
// (when these bytes are all FF), and the way to an image that is sound.
std::string UnfilledExplanation(const std::array<bool, kSettingCount>& filled, const std::uint8_t* buffer) {
  std::string names;
  int count = 0;
  bool erased = true;
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    if (filled[k]) continue;
    const SettingRow& row = kSettings[k];
    if (count++ > 0) names += ", ";
    names += std::string("«") + row.Caption + "» (" + BytesText(row) + ")";
    for (std::size_t i = row.First; i <= row.Last; ++i) erased = erased && buffer[i] == 0xFF;
  }
  std::string text = count == 1 ? "Байты настройки " : "Байты настроек ";
  text += names + " не упакованы в двоично-десятичный код (BCD: каждая шестнадцатеричная цифра от 0 до 9). ";
  text += count == 1 ? "Её поле оставлено пустым." : "Их поля оставлены пустыми.";
  if (erased) text += "\nТак читается стёртый блок: все его байты FF.";
  text += "\n«По умолчанию» (Ctrl+D) заменит образ новым: 512 байт FF с настройками по умолчанию.";
  return text;
}

}  // namespace

// A row with a text in ParamControls has a line edit for its field.
ParamControls TfrmMain::ReadControls() const {
  ParamControls c;
  c.TableIndex = cbCurrentTableSet->ItemIndex();
  c.AproxOnOff = cbAproxOnOff->isChecked();
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    if (kSettings[k].Initial) c[kSettings[k]] = Text(static_cast<const QLineEdit*>(SettingRows[k].Field));
  }
  return c;
}

// In offset order; a control that already shows its content fires nothing.
void TfrmMain::WriteControls(const ParamControls& c) {
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    const SettingRow& row = kSettings[k];
    if (row.Coding == SettingCoding::TableIndex)
      cbCurrentTableSet->SetItemIndex(c.TableIndex);
    else if (row.Coding == SettingCoding::Flag)
      cbAproxOnOff->setChecked(c.AproxOnOff);
    else if (row.Initial)
      SetText(static_cast<QLineEdit*>(SettingRows[k].Field), c[row]);
  }
}

void TfrmMain::ControlsToData() { Document.WriteBlock(ReadControls(), separator_); }

void TfrmMain::DataToControls() {
  // The marks first: the fill raises when a setting cannot be shown.
  ShowRangeMarks();
  FillControls();
}

void TfrmMain::FillControls() {
  // Marks left from before a new image, or cleared by Empty, describe
  // nothing the fields will show: all are made again.
  if (!rangeHintsOfTheBlock_) ShowRangeMarks();
  bool complete = true;
  std::array<bool, kSettingCount> filled{};
  {
    const FlagGuard updating(State.Updating);
    ParamControls controls = ReadControls();
    filled = DecodeSettings(Document.Buffer(), separator_, controls);
    // A field the block cannot fill shows no value rather than one of the
    // image before; its range label says why (ShowRangeMarks).
    for (std::size_t k = 0; k < kSettingCount; ++k) {
      if (filled[k]) continue;
      complete = false;
      if (kSettings[k].Initial) controls[kSettings[k]].clear();
    }
    WriteControls(controls);
    AlignUdSSWithEdSS();
  }
  if (complete) return;
  // The error of the first byte that is not packed BCD, as the box shows
  // it, and below it what that means.
  try {
    ParamControls scratch;
    DecodeBlock(Document.Buffer(), separator_, scratch);
  } catch (const EConvertError& e) {
    throw EConvertError(StandardErrorText(e.what()) + "\n\n" + UnfilledExplanation(filled, Document.Buffer()));
  }
}

int TfrmMain::SettingOf(const QObject* control) const {
  for (std::size_t k = 0; k < kSettingCount; ++k)
    if (SettingRows[k].Field == control) return static_cast<int>(k);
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
  // A setting's control writes that setting's bytes; any other sender the
  // whole block.
  const int setting = SettingOf(Sender);
  if (setting < 0) {
    Document.BeginEdit(EditSource{Sender, -1}, kBlockFirst, kBlockLast);
    ControlsToData();
  } else {
    const SettingRow& row = kSettings[static_cast<std::size_t>(setting)];
    Document.BeginEdit(EditSource{Sender, -1}, static_cast<std::int32_t>(row.First),
                       static_cast<std::int32_t>(row.Last));
    Document.WriteSetting(row, ReadControls(), separator_);
  }
  State.Reset();
  if (Sender == edSS) {
    const FlagGuard updating(State.Updating);
    AlignUdSSWithEdSS();
  }
  if (arrowStep_) Document.CommitEdit();
  Refresh({.SelectionMoved = true, .RowCount = true});
}

void TfrmMain::udSSChange(QObject*) {
  if (State.Updating) return;
  edSS->setText(QString::fromStdString(HundredthsToText(udSS->Value(), separator_)));
}

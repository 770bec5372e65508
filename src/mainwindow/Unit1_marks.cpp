// SPDX-License-Identifier: GPL-3.0-or-later
// Marks of what differs from the baseline: the captions of the settings
// whose bytes changed, and the tooltips of changed bytes and of a failed
// read. The grid's painter colours the changed bytes (Unit1_dg1.cpp).
#include <QLabel>
#include <array>
#include <optional>

#include "hexview/selection.h"
#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "params/settingscheck.h"
#include "params/settingstable.h"
#include "widgets/accessibilityreport.h"
#include "widgets/changecolour.h"
#include "widgets/drawgrid.h"
#include "widgets/statusbar.h"

namespace {

// An unmarked caption goes back to the palette it inherits.
void MarkCaption(QLabel* label, bool changed) {
  if (!changed) {
    if (label->testAttribute(Qt::WA_SetPalette)) label->setPalette(QPalette());
    return;
  }
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ChangedTextColour(palette.color(QPalette::Window)));
  label->setPalette(palette);
}

}  // namespace

void TfrmMain::ShowChangeMarks() {
  SettingSet all;
  all.fill(true);
  MarkChangedCaptions(all);
  dg1->Invalidate();
}

void TfrmMain::MarkChangedCaptions(const SettingSet& which) {
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    if (!which[k]) continue;
    const SettingRow& field = kSettings[k];
    MarkCaption(SettingRows[k].Caption,
                Document.RangeDiffers(static_cast<std::int32_t>(field.First), static_cast<std::int32_t>(field.Last)));
  }
  if (AccessibilityListening()) DescribeSettings(which);
}

QString TfrmMain::RangeHintOf(std::size_t setting) const {
  const std::optional<SettingProblem> p = SettingProblemOf(setting, Document.Buffer(), separator_);
  if (!p) return {};
  const SettingRow& row = kSettings[setting];
  const QString bytes = QString::fromStdString(p->Bytes);
  if (p->Coded && row.RangeText)
    return QStringLiteral("Значение вне допустимого диапазона ") + QString::fromUtf8(row.RangeText);
  if (!p->Coded && row.First == row.Last)
    return QStringLiteral("Байт %1 не является двоично-десятичным числом").arg(bytes);
  if (!p->Coded) return QStringLiteral("Байты %1 не являются двоично-десятичным числом").arg(bytes);
  return {};
}

void TfrmMain::ShowRangeMarks(bool fieldsShowTheBlock) {
  std::array<QString, kSettingCount> hints;
  if (fieldsShowTheBlock)
    for (std::size_t k = 0; k < kSettingCount; ++k) hints[k] = RangeHintOf(k);
  rangeHintsOfTheBlock_ = fieldsShowTheBlock;
  ApplyRangeHints(hints);
}

void TfrmMain::ShowRangeMarksOf(const SettingSet& which) {
  if (!rangeHintsOfTheBlock_) return ShowRangeMarks();
  std::array<QString, kSettingCount> hints = rangeHints_;
  for (std::size_t k = 0; k < kSettingCount; ++k)
    if (which[k]) hints[k] = RangeHintOf(k);
  ApplyRangeHints(hints);
}

// The widgets change only with the hints: a typed byte outside the block
// touches none of them. Only rows with a range label are marked; the table
// shows no entry for a byte outside its range, and the flag takes any byte.
void TfrmMain::ApplyRangeHints(const std::array<QString, kSettingCount>& hints) {
  SettingSet changed{};
  bool any = false;
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    changed[k] = hints[k] != rangeHints_[k];
    any = any || changed[k];
  }
  if (!any) return;
  rangeHints_ = hints;
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    const SettingWidgets& row = SettingRows[k];
    if (!changed[k] || !row.Range) continue;
    MarkCaption(row.Range, !hints[k].isEmpty());
    row.Field->setToolTip(hints[k]);
  }
  if (AccessibilityListening()) DescribeSettings(changed);
}

QString TfrmMain::dg1CellHint(int ACol, int ARow) const {
  if (ACol < 1 || ARow < 0) return {};
  const std::int32_t i = calc_sel(ACol, ARow);
  if (i >= Document.Total() || !Document.Differs(i)) return {};
  return QStringLiteral("Было: ") + QString::fromLatin1(HexDigits(Document.Was(i), 2));
}

QString TfrmMain::sb3Hint() const { return QString::fromStdString(Document.ReadFailure()); }

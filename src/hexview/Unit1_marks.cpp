// SPDX-License-Identifier: GPL-3.0-or-later
// Marks of what differs from the baseline: the captions of the settings
// whose bytes changed, and the tooltips of changed bytes and of a failed
// read. The grid's painter colours the changed bytes (Unit1_dg1.cpp).
#include <QLabel>
#include <array>

#include "hexview/selection.h"
#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "params/paramblock.h"
#include "params/settingscheck.h"
#include "widgets/accessibilityreport.h"
#include "widgets/changecolour.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"
#include "widgets/statusbar.h"

namespace {


// An unmarked caption goes back to the palette it inherits.
void MarkCaption(QLabel* label, bool changed) {
  if (!changed) {
    // The attribute is set only on a label given a palette of its own, so a caption that was never
    // marked skips the palette change.
    if (label->testAttribute(Qt::WA_SetPalette)) label->setPalette(QPalette());
    return;
  }
  QPalette palette = label->palette();
  // The mark's colour is worked out from the label's own background, so it follows the palette in
  // use.
  palette.setColor(QPalette::WindowText, ChangedTextColour(palette.color(QPalette::Window)));
  label->setPalette(palette);
}

}  // namespace

void TfrmMain::ShowChangeMarks() {
  QLabel* const captions[] = {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8};
  // Captions and fields are paired by index, so the captions must stand in the order of
  // kSettingFields; this checks the counts, not the order.
  static_assert(std::size(captions) == std::size(kSettingFields));
  for (std::size_t k = 0; k < std::size(captions); ++k) {
    const SettingField& field = kSettingFields[k];
    MarkCaption(captions[k], Baseline.RangeDiffers(State.Buffer.get(), static_cast<std::int32_t>(field.First),
                                                   static_cast<std::int32_t>(field.Last)));
  }
  if (AccessibilityListening()) DescribeSettings();
  dg1->Invalidate();
}

void TfrmMain::ShowRangeMarks(bool fieldsShowTheBlock) {
  // By setting, offset order; the table and the phase flag have no range label.
  struct Marked {
    QLabel* Range;
    QWidget* Field;
  } const marked[kSettingCount] = {{nullptr, nullptr},      {Label9, edSubThrottleDiap}, {Label10, edAddThrottleDiap},
                                   {Label11, edSpeedUserDefined}, {Label12, edThrottleShft_Corr}, {nullptr, nullptr},
                                   {Label13, edICPBaseSet},  {Label14, edSS}};
  std::array<QString, kSettingCount> hints;
  // With fieldsShowTheBlock false the list is empty, so the last loop takes away the marks and
  // tooltips left from before.
  const std::vector<SettingProblem> problems =
      fieldsShowTheBlock ? SettingProblems(State.Buffer.get(), separator_) : std::vector<SettingProblem>{};
  for (const SettingProblem& p : problems) {
    // Last belongs to the field, hence the + 1: bytes 5 to 6 count as 2 and take the plural
    // wording.
    const std::size_t byteCount = kSettingFields[p.Setting].Last - kSettingFields[p.Setting].First + 1;
    if (p.Coded)
      hints[p.Setting] = QStringLiteral("Значение вне допустимого диапазона ") + QString::fromUtf8(p.Range);
    else if (byteCount == 1)
      hints[p.Setting] = QStringLiteral("Байт %1 не является двоично-десятичным числом").arg(QString::fromStdString(p.Bytes));
    else
      hints[p.Setting] = QStringLiteral("Байты %1 не являются двоично-десятичным числом").arg(QString::fromStdString(p.Bytes));
  }
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    if (!marked[k].Range) continue;
    // An empty hint stands for no problem: it unmarks the range label and clears the field's
    // tooltip together.
    MarkCaption(marked[k].Range, !hints[k].isEmpty());
    marked[k].Field->setToolTip(hints[k]);
  }
}

QString TfrmMain::dg1CellHint(int ACol, int ARow) const {
  if (ACol < 1 || ARow < 0) return {};
  // Column 0 is the fixed column, so column 3 of row 2 is byte 2 * 16 + 3 - 1 = 34.
  const std::int32_t i = calc_sel(ACol, ARow);
  // Differs is true only inside the baseline, which is what Was needs of i below.
  if (i >= State.Total || !Baseline.Differs(State.Buffer.get(), i)) return {};
  return QStringLiteral("Было: ") + QString::fromLatin1(HexDigits(Baseline.Was(i), 2));
}

QString TfrmMain::sb3Hint() const {
  // The reason shows only while the panel still holds the error text.
  if (readFailure_.empty() || sb3->PanelText(0) != QLatin1String(kReadErrorText)) return {};
  return QString::fromStdString(readFailure_);
}

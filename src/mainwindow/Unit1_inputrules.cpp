// SPDX-License-Identifier: GPL-3.0-or-later
// What the parameter controls accept while the user types, how edSS and
// edSubThrottleDiap repair a bad value when the user leaves them, and Enter
// as a move to the next control in the window's tab order. The spin edits'
// own typing filter and their clamp on leaving are the widget's
// (widgets/spinedit.h, widgets/spinfilter.h).
#include <QString>

#include "mainwindow/Unit1.h"
#include "params/conversions.h"
#include "params/paramblock.h"
#include "params/settingstable.h"
#include "params/storedpulses.h"
#include "widgets/edit.h"
#include "widgets/messagebox.h"
#include "widgets/spinedit.h"
#include "windowrules/errortext.h"

namespace {

// "Значение "<caption>" должно быть в пределах от <min> до <max>.
// Установлено значение по умолчанию (<default>)." for the edit that set it.
QString RangeErrorText(const SettingRow& row) {
  const std::string fallback = DefaultText(row, ',');
  return QString::fromStdString("Значение \"" + CaptionLabelText(row) + "\" должно быть в пределах " +
                                SpokenRange(row.RangeText) + ". Установлено значение по умолчанию (" + fallback + ").");
}

constexpr char16_t kEnter = u'\r';
constexpr char16_t kBackspace = u'\b';

void ShowRangeError(TfrmMain& window, const SettingRow& row) {
  window.MessageBoxes().Show(&window, QString::fromUtf8(kRangeErrorCaption), RangeErrorText(row), MsgIcon::None);
}

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool IsDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

}  // namespace

void TfrmMain::edSubThrottleDiapExit(QObject*) {
  // Only a text that converts to a negative integer reads below 0; a value
  // above 254 is left to the spin edit's own clamp, without a message.
  if (edSubThrottleDiap->Value() >= kCloseRangeSetting.Range.Min) return;
  edSubThrottleDiap->SetValue(kCloseRangeSetting.Default);
  ShowRangeError(*this, kCloseRangeSetting);
}

// Each check looks at the whole text, not at the caret or the selection.
void TfrmMain::edSSKeyPress(QObject*, QChar& Key) {
  const QChar separator(separator_);
  if (Key == u'.' || Key == u',') Key = separator;
  if (Key == kEnter) focusNextChild();
  const QString text = edSS->text();
  // A leading zero takes no further digits.
  if (text == QStringLiteral("0") && Key != kBackspace && Key != separator) {
    Key = QChar();
    return;
  }
  if (Key != kBackspace && Key != separator && !IsDigit(Key)) {
    Key = QChar();
    return;
  }
  if (Key == separator && (text.isEmpty() || text.contains(separator))) Key = QChar();
}

void TfrmMain::edSSExit(QObject*) {
  const QChar separator(separator_);
  const QString fallback = QString::fromStdString(HundredthsToText(kPulsesSetting.Default, separator_));
  if (edSS->text().isEmpty()) {
    edSS->setText(fallback);
    ShowRangeError(*this, kPulsesSetting);
  }
  QString text = edSS->text();
  text.replace(u'.', separator).replace(u',', separator);
  edSS->setText(text);
  // A text that does not convert stays and fails here, in the standard error box.
  const double value = StrToFloat(text.toStdString(), separator_);
  const SpinRange& hundredths = kPulsesSetting.Range;
  if (value < hundredths.Min / 100.0 || value > hundredths.Max / 100.0) {
    edSS->setText(fallback);
    ShowRangeError(*this, kPulsesSetting);
    return;
  }
  // A finer fraction than the hundredths the image keeps shows as stored.
  edSS->setText(QString::fromStdString(StoredPulsesText(text.toStdString(), separator_)));
}

void TfrmMain::KeyPress(QObject*, QChar& Key) {
  if (Key == kEnter) focusNextChild();
}

void TfrmMain::KeyUp(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (IsEnterKey(Key)) focusNextChild();
}

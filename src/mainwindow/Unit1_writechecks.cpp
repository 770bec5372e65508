// SPDX-License-Identifier: GPL-3.0-or-later
// What Write to file and Rewrite file check before they write: settings
// outside the ranges the controls allow, and (Rewrite file) an image shown
// that came from elsewhere than the file it writes, or a file that another
// program changed since this one last read or wrote it. Each asks with "Нет"
// as the default; all well: no question.

#include <QPushButton>

#include "mainwindow/Unit1.h"
#include "mainwindow/localpath.h"
#include "widgets/messagebox.h"
#include "windowrules/errortext.h"

namespace {

constexpr const char* kRangeQuestion = "Записать файл с этими значениями?";

MsgQuestion YesNoWarning(const QString& text) {
  MsgQuestion question;
  question.Title = QString::fromUtf8(kApplicationTitle);
  question.Text = text;
  question.Icon = MsgIcon::Warning;
  question.Buttons = {MsgAnswer::Yes, MsgAnswer::No};
  question.Default = MsgAnswer::No;
  question.EscapeAnswer = MsgAnswer::No;
  question.Unasked = MsgAnswer::Yes;
  return question;
}

}  // namespace

bool TfrmMain::ConfirmSettingsInRange() {
  const std::vector<std::string> lines = Document.OutOfRangeSettings(separator_);
  if (lines.empty()) return true;
  QString text;
  for (const std::string& line : lines) text += QString::fromStdString(line) + u'\n';
  text += u'\n' + QString::fromUtf8(kRangeQuestion);
  return boxes_->Ask(this, YesNoWarning(text)) == MsgAnswer::Yes;
}

bool TfrmMain::ConfirmRewriteOfImageFromElsewhere(const std::string& name) {
  QString shown;
  switch (Document.Origin()) {
    case ImageOrigin::Read:
    case ImageOrigin::Written:
      if (Document.OriginName() == name) return true;
      shown = QStringLiteral("из файла ") + DisplayPath(Document.OriginName());
      break;
    // The command by its button's caption.
    case ImageOrigin::Defaults:
      shown = u'«' + btDefaults->text() + u'»';
      break;
    case ImageOrigin::Empty:
      shown = u'«' + btEmpty->text() + u'»';
      break;
    case ImageOrigin::None:
      return true;
  }
  const QString target = DisplayPath(name);
  const QString text =
      QStringLiteral("Показан образ %1, а не из файла %2. Перезаписать файл %2 этим образом?").arg(shown, target);
  return boxes_->Ask(this, YesNoWarning(text)) == MsgAnswer::Yes;
}

bool TfrmMain::ConfirmOverwriteChanged(const std::string& name) {
  const QString text = QStringLiteral(
                           "Файл %1 изменён другой программой после последнего чтения или записи. "
                           "Перезаписать его?")
                           .arg(DisplayPath(name));
  return boxes_->Ask(this, YesNoWarning(text)) == MsgAnswer::Yes;
}

void TfrmMain::AfterWrite() { Refresh(); }

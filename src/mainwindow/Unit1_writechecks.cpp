// SPDX-License-Identifier: GPL-3.0-or-later
// What Write to file and Rewrite file check before they write: settings
// outside the ranges the controls allow, and (Rewrite file) a file that
// another program changed since this one last read or wrote it. Each asks
// with "Нет" as the default; all well: no question.

#include "hexfile/fileidentity.h"
#include "hexfile/ihexwriter.h"
#include "mainwindow/Unit1.h"
#include "mainwindow/errortext.h"
#include "mainwindow/localpath.h"
#include "params/settingscheck.h"
#include "widgets/messagebox.h"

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
  // Only settings the write puts into the file: none for an image without data.
  const Tihr* image = State.HexImage.get();
  if (!image || image->MinAddr > image->MaxAddr) return true;
  const std::vector<std::string> lines =
      OutOfRangeSettings(State.Buffer.get(), separator_, image->MinAddr, image->MaxAddr);
  if (lines.empty()) return true;
  QString text;
  for (const std::string& line : lines) text += QString::fromStdString(line) + u'\n';
  text += u'\n' + QString::fromUtf8(kRangeQuestion);
  return boxes_->Ask(this, YesNoWarning(text)) == MsgAnswer::Yes;
}

bool TfrmMain::ConfirmRewriteOfImageFromElsewhere(const std::string& name) {
  if (shownCommand_.isEmpty() && shownFile_ == name) return true;
  const QString shown = shownCommand_.isEmpty() ? QStringLiteral("из файла ") + DisplayPath(shownFile_) : shownCommand_;
  const QString target = DisplayPath(name);
  const QString text = QStringLiteral("Показан образ %1, а не из файла %2. Перезаписать файл %2 этим образом?")
                           .arg(shown, target);
  return boxes_->Ask(this, YesNoWarning(text)) == MsgAnswer::Yes;
}

bool TfrmMain::ConfirmOverwriteChanged(const std::string& name) {
  const auto known = knownFiles_.find(name);
  if (known == knownFiles_.end()) return true;
  if (CompareIdentity(known->second, IdentifyFile(name)) == FileChange::Same) return true;
  const QString text = QStringLiteral("Файл %1 изменён другой программой после последнего чтения или записи. "
                                      "Перезаписать его?")
                           .arg(DisplayPath(name));
  return boxes_->Ask(this, YesNoWarning(text)) == MsgAnswer::Yes;
}

void TfrmMain::RememberRead(const std::string& name, const FileIdentity& before) {
  knownFiles_[name] = IdentityOfRead(before, IdentifyFile(name));
  shownFile_ = name;
  shownCommand_.clear();
}

void TfrmMain::AfterWrite(const std::string& name) {
  CommitEdit();
  Baseline.Take(State.Buffer.get(), State.Total);
  // Held against the text just written, so that a program writing the
  // file right after us is seen at the next write.
  knownFiles_[name] = IdentityOfWrite(name, IhexText(*State.HexImage));
  shownFile_ = name;
  shownCommand_.clear();
  ShowChangeMarks();
}

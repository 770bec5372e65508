// SPDX-License-Identifier: GPL-3.0-or-later
// The question before unsaved edits are lost: closing the window, Read from
// file, Re-read file, Defaults and Empty ask it first when any shown byte
// differs from the baseline. Nothing unsaved: no question.
#include "mainwindow/Unit1.h"
#include "widgets/messagebox.h"
#include "windowrules/errortext.h"

namespace {

constexpr const char* kUnsavedQuestion = "Изменения не записаны в файл. Записать их?";

}  // namespace

bool TfrmMain::HasUnsavedChanges() const { return Document.HasUnsavedChanges(); }

bool TfrmMain::ConfirmDiscardChanges() {
  CommitEdit();
  if (!HasUnsavedChanges()) return true;
  MsgQuestion question;
  question.Title = QString::fromUtf8(kApplicationTitle);
  question.Text = QString::fromUtf8(kUnsavedQuestion);
  question.Icon = MsgIcon::Question;
  question.Buttons = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
  question.Default = MsgAnswer::Yes;
  question.EscapeAnswer = MsgAnswer::Cancel;
  question.Unasked = MsgAnswer::No;
  switch (boxes_->Ask(this, question)) {
    case MsgAnswer::No:
      return true;
    case MsgAnswer::Cancel:
      return false;
    case MsgAnswer::Yes:
      break;
  }
  // A failing write raises and so ends the command; a cancelled dialog, a
  // "Нет" to a check before the write, or an image with nothing to write
  // leaves the edits unsaved, and the command does not go on either.
  // Rewrite once a write has succeeded, to the name it went to.
  const WriteOutcome outcome = Document.RewriteName().empty() ? SaveToFile() : RewriteFile();
  switch (outcome) {
    case WriteOutcome::Written:
      return true;
    case WriteOutcome::Cancelled:
    case WriteOutcome::Declined:
    case WriteOutcome::NothingToWrite:
    case WriteOutcome::Busy:
      return false;
  }
  return false;
}

void TfrmMain::StartNewHistory() {
  Document.StartNewHistory();
  Refresh();
}

void TfrmMain::FormCloseQuery(bool& CanClose) { CanClose = ConfirmDiscardChanges(); }

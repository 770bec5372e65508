// SPDX-License-Identifier: GPL-3.0-or-later
// The four file commands: Read from file, Re-read file, Write to file and
// Rewrite file, and the load step the two reading commands share.
//
// Where a plain run of steps would mislead the user: a read whose parameter
// fill fails still finishes (Re-read enabled, grid and total refreshed) before the error box
// shows; a failed read keeps HexImage describing the buffer; a save that
// writes nothing says so and enables nothing; a name extended with ".hex"
// is confirmed again when that file exists; the document's save holds the write
// lock from before it looks at the file until the new one is in place.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <exception>
#include <functional>

#include "hexfile/inouterror.h"
#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "mainwindow/localpath.h"
#include "mainwindow/windowsettings.h"
#include "widgets/announcer.h"
#include "widgets/combobox.h"
#include "widgets/filedialogs.h"
#include "widgets/messagebox.h"
#include "widgets/statusbar.h"
#include "windowrules/errortext.h"
#include "windowrules/filenamerules.h"

namespace {

constexpr const char* kRewriteTargetText = "Перезаписывает %1";
constexpr const char* kWrittenText = "Записано: %1";
constexpr const char* kNothingWrittenText = "Файл не записан: образ не содержит данных.";
constexpr const char* kFileBusyText =
    "Файл %1 не записан: его сейчас записывает другая программа. "
    "Повторите запись позже.";
// How long a write waits for another program's write of the same file (a
// run of cruiseconf-cli takes a fraction of a second) before it gives up.
constexpr double kLockWaitSeconds = 2.0;

// A name that a file, not a folder, answers to.
bool FileExists(const std::string& name) {
  const QFileInfo info(DisplayPath(name));
  return info.exists() && !info.isDir();
}

}  // namespace

void TfrmMain::LoadIHexFile() {
  if (Document.Read().Good) {
    StartNewHistory();
    return;
  }
  // The reason first, so that the bar's report of its new text carries it;
  // a text already shown is not set again, and only the reason is new.
  const QString errorText = QString::fromLatin1(kReadErrorText);
  const bool shown = readErrorShown_;
  sb3->SetPanelText(0, errorText);
  readErrorShown_ = true;
  if (shown) sb3->ReportPanelDescriptionChanged(0);
  // Said as it appears, with its reason, as the bar alone is not.
  Announce(sb3, sb3->PanelText(0), sb3Hint());
}

namespace {

// DataToControls with its error held back, so that the reading command can
// finish before the error box shows.
std::exception_ptr FillHoldingError(TfrmMain& w) {
  try {
    w.DataToControls();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

void AfterReadRefresh(TfrmMain& w) {
  w.State.Reset();
  w.Refresh({.RowCount = true});
  w.SizeStatusBars();
}

void Raise(const std::exception_ptr& error) {
  if (error) std::rethrow_exception(error);
}

// The document's save, and what the user is told of it: a warning when the
// image holds nothing to write, an error when another program went on
// writing the file all the while. A save whose file is in place but whose
// folder could not be synced is Written, with its error in `unflushed` for
// the caller to raise once the window has taken the file as written.
WriteOutcome SaveHexImage(TfrmMain& w, const std::string& name, const SaveRequest& request,
                          std::exception_ptr& unflushed) {
  SaveOutcome saved;
  try {
    saved = w.Document.Save(name, request);
  } catch (const EFolderNotFlushed&) {
    unflushed = std::current_exception();
    return WriteOutcome::Written;
  }
  switch (saved) {
    case SaveOutcome::Written:
      return WriteOutcome::Written;
    case SaveOutcome::Declined:
      return WriteOutcome::Declined;
    case SaveOutcome::Busy:
      w.MessageBoxes().Show(&w, QString::fromUtf8(kApplicationTitle),
                            QString::fromUtf8(kFileBusyText).arg(DisplayPath(name)), MsgIcon::Error);
      return WriteOutcome::Busy;
    case SaveOutcome::NothingToWrite:
      break;
  }
  w.MessageBoxes().Show(&w, QString::fromUtf8(kApplicationTitle), QString::fromUtf8(kNothingWrittenText),
                        MsgIcon::Warning);
  return WriteOutcome::NothingToWrite;
}

// A good write: besides the menu and the marks, Rewrite's button and menu
// item name the file they write, which after a Write to file is no longer
// the one the bottom bar names, and a screen reader hears what was written.
void AfterGoodWrite(TfrmMain& w, const std::string& name) {
  w.AfterWrite();
  const QString target = QString::fromUtf8(kRewriteTargetText).arg(DisplayPath(w.Document.RewriteName()));
  if (w.btReWriteFile->toolTip() != target) {
    w.btReWriteFile->setToolTip(target);
    w.btReWriteFile->setAccessibleDescription(target);
    w.N9->setToolTip(target);
  }
  Announce(&w, QString::fromUtf8(kWrittenText).arg(DisplayPath(name)));
}

}  // namespace

void TfrmMain::btReadFromFileClick(QObject*) {
  ReadFromFile([this] { return dialogs_->OpenDialog1(this); });
}

// Read from file with the dialog's part given by `choose`. Unsaved edits
// are asked about first, whichever way the file comes.
void TfrmMain::ReadFromFile(const std::function<std::optional<QString>()>& choose) {
  if (!ConfirmDiscardChanges()) return;
  Document.StartReading();
  SetParamControlsEnabled(true);
  ClearCellStatus();
  Document.DismissReadFailure();
  const std::optional<QString> chosen = choose();
  if (!chosen) return;
  // The folder and the recent list in one store.
  const TWindowSettings::Batch remembering(*settings_);
  Document.SetSourceName(LocalPath(*chosen));
  sb1->SetPanelText(0, DisplayPath(Document.SourceName()));
  RememberFolderOf(*chosen);
  std::exception_ptr fillError;
  if (IsReadableName(Document.SourceName())) {
    const Tihr* before = Document.HexImage();
    LoadIHexFile();
    // Only a good read replaces the record; only a good read is recent.
    if (Document.HexImage() != before) {
      settings_->AddRecentFile(*chosen);
      FillRecentMenu();
    }
    fillError = FillHoldingError(*this);
    btReReadFromFile->setEnabled(true);
    N7->setEnabled(true);
  }
  AfterReadRefresh(*this);
  Raise(fillError);
}

void TfrmMain::btReReadFromFileClick(QObject*) {
  if (!Document.SettingsMeaningful()) return;
  if (!FileExists(Document.SourceName())) return;
  if (!ConfirmDiscardChanges()) return;
  sb1->SetPanelText(0, DisplayPath(Document.SourceName()));
  if (IsReadableName(Document.SourceName())) LoadIHexFile();
  const std::exception_ptr fillError = FillHoldingError(*this);
  AfterReadRefresh(*this);
  Raise(fillError);
}

void TfrmMain::btSaveToFileClick(QObject*) { SaveToFile(); }

void TfrmMain::btReWriteFileClick(QObject*) { RewriteFile(); }

WriteOutcome TfrmMain::SaveToFile() {
  CommitEdit();
  if (!ConfirmSettingsInRange()) return WriteOutcome::Declined;
  const QString previous = dialogs_->SaveFileName();
  const std::optional<QString> chosen = dialogs_->SaveDialog1(this);
  if (!chosen) return WriteOutcome::Cancelled;
  RememberFolderOf(*chosen);
  const std::string name = LocalPath(*chosen);
  const std::string extended = WithHexExtension(name);
  if (extended != name) {
    dialogs_->SetSaveFileName(DisplayPath(extended));
    // The dialog asked about the name as chosen, not about this one. A "no"
    // also takes the name back, so that the next dialog does not offer it.
    if (FileExists(extended) && !dialogs_->ConfirmReplace(this, DisplayPath(extended))) {
      dialogs_->SetSaveFileName(previous);
      return WriteOutcome::Declined;
    }
  }
  std::exception_ptr unflushed;
  SaveRequest request;
  request.LockWaitSeconds = kLockWaitSeconds;
  const WriteOutcome outcome = SaveHexImage(*this, extended, request, unflushed);
  if (outcome != WriteOutcome::Written) return outcome;
  AfterGoodWrite(*this, extended);
  btReWriteFile->setEnabled(true);
  N9->setEnabled(true);
  Raise(unflushed);
  return outcome;
}

WriteOutcome TfrmMain::RewriteFile() {
  const std::string name = Document.RewriteName();
  if (name.empty()) return WriteOutcome::NothingToWrite;
  CommitEdit();
  if (!ConfirmRewriteOfImageFromElsewhere(name) || !ConfirmSettingsInRange()) return WriteOutcome::Declined;
  SaveRequest request;
  request.LockWaitSeconds = kLockWaitSeconds;
  request.ConfirmChanged = [this, &name] { return ConfirmOverwriteChanged(name); };
  // The next save dialog offers the name once the write has been tried.
  const auto offerName = [this, &name] { dialogs_->SetSaveFileName(DisplayPath(name)); };
  std::exception_ptr unflushed;
  WriteOutcome outcome;
  try {
    outcome = SaveHexImage(*this, name, request, unflushed);
  } catch (...) {
    offerName();
    throw;
  }
  if (outcome == WriteOutcome::Busy || outcome == WriteOutcome::Declined) return outcome;
  offerName();
  if (outcome == WriteOutcome::Written) AfterGoodWrite(*this, name);
  Raise(unflushed);
  return outcome;
}

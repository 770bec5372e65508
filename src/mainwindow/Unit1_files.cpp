// SPDX-License-Identifier: GPL-3.0-or-later
// The four file commands: Read from file, Re-read file, Write to file and
// Rewrite file, and the load step the two reading commands share.
//
// Where a plain run of steps would mislead the user: a read whose parameter
// fill fails still finishes (Re-read enabled, grid and total refreshed) before the error box
// shows; a failed read keeps HexImage describing the buffer; a save that
// writes nothing says so and enables nothing; a name extended with ".hex"
// is confirmed again when that file exists.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <exception>
#include <functional>

#include "hexfile/bufferexchange.h"
#include "hexfile/fileidentity.h"
#include "hexfile/readfailure.h"
#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "mainwindow/errortext.h"
#include "mainwindow/localpath.h"
#include "mainwindow/filenamerules.h"
#include "mainwindow/windowsettings.h"
#include "widgets/announcer.h"
#include "widgets/combobox.h"
#include "widgets/filedialogs.h"
#include "widgets/messagebox.h"
#include "widgets/statusbar.h"

namespace {

constexpr const char* kNothingWrittenText = "Файл не записан: образ не содержит данных.";

// A name that a file, not a folder, answers to.
bool FileExists(const std::string& name) {
  const QFileInfo info(DisplayPath(name));
  return info.exists() && !info.isDir();
}

}  // namespace

void TfrmMain::LoadIHexFile() {
  // Taken around the read, so that a program writing the file meanwhile is
  // seen at the next write (hexfile/fileidentity.h).
  const FileIdentity before = IdentifyFile(State.SourceName);
  std::unique_ptr<Tihr> image = LoadIntoBuffer(State.SourceName, State.Buffer.get(), State.Total);
  if (image->Status != kStatusGood) {
    // The fresh record goes; HexImage still describes the buffer, which a
    // later save writes.
    // The reason first, so that the bar's report of its new text carries
    // it; a text already shown is not set again, and only the reason is new.
    const QString errorText = QString::fromLatin1(kReadErrorText);
    const bool shown = sb3->PanelText(0) == errorText;
    readFailure_ = State.SourceName + ": " + ReadFailureText(*image);
    sb3->SetPanelText(0, errorText);
    if (shown) sb3->ReportPanelDescriptionChanged(0);
    // Said as it appears, with its reason, as the bar alone is not.
    Announce(sb3, sb3->PanelText(0), sb3Hint());
    return;
  }
  readFailure_.clear();
  State.HexImage = std::move(image);
  RememberRead(State.SourceName, before);
  StartNewHistory();
}

namespace {

// DataToControls with its error held back, so that the reading command can
// finish before the error box shows.
std::exception_ptr FillControls(TfrmMain& w) {
  try {
    w.DataToControls();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

void AfterReadRefresh(TfrmMain& w) {
  w.State.Reset();
  w.RefreshGrid();
  w.SizeStatusBars();
}

void Raise(const std::exception_ptr& error) {
  if (error) std::rethrow_exception(error);
}

// Status 0, the whole buffer into the record, then the file. False, after
// telling the user, when the image holds nothing to write.
bool SaveHexImage(TfrmMain& w, const std::string& name) {
  if (SaveFromBuffer(w.State.Buffer.get(), *w.State.HexImage, name)) return true;
  w.MessageBoxes().Show(&w, QString::fromUtf8(kApplicationTitle), QString::fromUtf8(kNothingWrittenText),
                        MsgIcon::Warning);
  return false;
}

}  // namespace

void TfrmMain::btReadFromFileClick(QObject*) {
  ReadFromFile([this] { return dialogs_->OpenDialog1(this); });
}

// Read from file with the dialog's part given by `choose`. Unsaved edits
// are asked about first, whichever way the file comes.
void TfrmMain::ReadFromFile(const std::function<std::optional<QString>()>& choose) {
  if (!ConfirmDiscardChanges()) return;
  SetParamControlsEnabled(true);
  sb2->SetPanelText(1, QString());
  sb2->SetPanelText(2, QString());
  sb3->SetPanelText(0, QString());
  const std::optional<QString> chosen = choose();
  if (!chosen) return;
  State.SourceName = LocalPath(*chosen);
  sb1->SetPanelText(0, *chosen);
  RememberFolderOf(*chosen);
  std::exception_ptr fillError;
  if (IsReadableName(State.SourceName)) {
    const Tihr* before = State.HexImage.get();
    LoadIHexFile();
    // Only a good read replaces the record; only a good read is recent.
    if (State.HexImage.get() != before) {
      settings_->AddRecentFile(*chosen);
      FillRecentMenu();
    }
    fillError = FillControls(*this);
    btReReadFromFile->setEnabled(true);
    N7->setEnabled(true);
  }
  AfterReadRefresh(*this);
  Raise(fillError);
}

void TfrmMain::btReReadFromFileClick(QObject*) {
  if (!cbCurrentTableSet->isEnabled()) return;
  if (!FileExists(State.SourceName)) return;
  if (!ConfirmDiscardChanges()) return;
  sb1->SetPanelText(0, DisplayPath(State.SourceName));
  if (IsReadableName(State.SourceName)) LoadIHexFile();
  const std::exception_ptr fillError = FillControls(*this);
  AfterReadRefresh(*this);
  Raise(fillError);
}

void TfrmMain::btSaveToFileClick(QObject*) {
  CommitEdit();
  if (!ConfirmSettingsInRange()) return;
  const QString previous = dialogs_->SaveFileName();
  const std::optional<QString> chosen = dialogs_->SaveDialog1(this);
  if (!chosen) return;
  RememberFolderOf(*chosen);
  const std::string name = LocalPath(*chosen);
  const std::string extended = WithHexExtension(name);
  if (extended != name) {
    dialogs_->SetSaveFileName(DisplayPath(extended));
    // The dialog asked about the name as chosen, not about this one. A "no"
    // also takes the name back, so that Rewrite file cannot write it.
    if (FileExists(extended) && !dialogs_->ConfirmReplace(this, DisplayPath(extended))) {
      dialogs_->SetSaveFileName(previous);
      return;
    }
  }
  if (!SaveHexImage(*this, extended)) return;
  AfterWrite(extended);
  btReWriteFile->setEnabled(true);
  N9->setEnabled(true);
}

void TfrmMain::btReWriteFileClick(QObject*) {
  const QString remembered = dialogs_->SaveFileName();
  if (remembered.isEmpty()) return;
  const std::string name = WithHexExtension(LocalPath(remembered));
  CommitEdit();
  if (!ConfirmRewriteOfImageFromElsewhere(name) || !ConfirmSettingsInRange() || !ConfirmOverwriteChanged(name))
    return;
  dialogs_->SetSaveFileName(DisplayPath(name));
  if (SaveHexImage(*this, name)) AfterWrite(name);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under test: real widgets, recorded message boxes, and
// temporary folders for the executable and the per-user configuration, so
// that every test starts from its own defaults.txt.
#pragma once

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/Unit1.h"
#include "support/goldens.h"
#include "support/recording_messageboxes.h"

// Offsets 10..22 as "01 32 00 ...".
inline std::string BlockText(const TfrmMain& w) { return BlockText(w.Document.Buffer()); }

// A byte stored as an edit stores it (kept in the next save).
inline void StoreByte(TfrmMain& w, std::size_t index, std::uint8_t value) {
  w.Document.StoreByte(static_cast<std::uint32_t>(index), value);
}

inline void SetBlock(TfrmMain& w, const std::uint8_t (&bytes)[kBlockSize]) {
  for (std::size_t k = 0; k < kBlockSize; ++k) StoreByte(w, kBlockFirst + k, bytes[k]);
}

// The bytes as they are, shown as a read of a file holding minAddr..maxAddr
// of them leaves them: Total maxAddr + 1, a new baseline, a fresh history.
inline void TakeImage(TfrmMain& w, std::uint32_t minAddr, std::uint32_t maxAddr) {
  std::unique_ptr<Tihr> image = ClearedImage();
  std::copy(w.Document.Buffer(), w.Document.Buffer() + kImageSize, image->Data.data());
  image->MinAddr = minAddr;
  image->MaxAddr = maxAddr;
  w.Document.Take(std::move(image), "");
  w.Document.StartNewHistory();
  w.Refresh({.RowCount = true});
}

// Types each character as a key without a key code, the way a Cyrillic or
// other non-Latin letter arrives.
inline void Type(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

// Focuses an edit box, selects its whole text and types over it.
inline void TypeOver(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty())
    QTest::keyClick(edit, Qt::Key_Backspace);
  else
    Type(edit, text);
}

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + path.toStdString());
}

class WindowUnderTest {
 public:
  explicit WindowUnderTest(char separator = ',') : separator_(separator) {}

  enum Showing { Hidden, Shown, Active };

  // Creates the window (which runs Defaults) and by default shows it active.
  TfrmMain& Open(Showing showing = Active) {
    TfrmMainOptions options;
    options.MessageBoxes = MessageBoxes ? MessageBoxes : &Boxes;
    options.FileDialogs = FileDialogs;
    options.DecimalSeparator = separator_;
    options.ExeDir = exeDir_.isEmpty() ? ExeDir.path() : exeDir_;
    options.ConfigDir = NoUserConfigDir ? QString() : configDir_.isEmpty() ? ConfigDir.path() : configDir_;
    options.Installed = Installed;
    options.SystemConfigDirs = SystemConfigDirs;
    Window = std::make_unique<TfrmMain>(options);
    if (showing == Hidden) return *Window;
    Window->show();
    if (showing == Shown) return *Window;
    Window->activateWindow();
    if (!QTest::qWaitForWindowActive(Window.get())) throw std::runtime_error("window not active");
    return *Window;
  }

  // Runs the window with other folders for the executable and the user.
  void UseExeDir(const QString& dir) { exeDir_ = dir; }
  void UseConfigDir(const QString& dir) { configDir_ = dir; }
  void UseSeparator(char separator) { separator_ = separator; }

  QString DefaultsFile() const { return ExeDir.filePath("defaults.txt"); }
  void WriteDefaults(const QByteArray& bytes) const { WriteFile(DefaultsFile(), bytes); }

  // The texts of the boxes shown so far, joined by " | ".
  std::string ShownTexts() const {
    std::string all;
    for (const ShownMessage& m : Boxes.Shown) all += (all.empty() ? "" : " | ") + m.Text.toStdString();
    return all;
  }

  QTemporaryDir ExeDir, ConfigDir;
  RecordingMessageBoxes Boxes;
  // Set before Open: other boxes than Boxes, and scripted file dialogs
  // (null: the real ones). Both must outlive the window.
  IMessageBoxes* MessageBoxes = nullptr;
  IFileDialogs* FileDialogs = nullptr;
  // Set before Open: the program counted as installed, no per-user folder
  // known (as with HOME unset), the system-wide folders.
  bool Installed = false;
  bool NoUserConfigDir = false;
  std::vector<std::string> SystemConfigDirs;
  std::unique_ptr<TfrmMain> Window;

 private:
  char separator_;
  QString exeDir_, configDir_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's two file dialogs, OpenDialog1 and SaveDialog1, and the
// question Write to file asks when a name it extended is taken. The window
// reaches them through IFileDialogs, so that tests answer them without a
// modal loop.
//
//   if (std::optional<QString> name = dialogs.OpenDialog1(this)) Read(*name);
//   dialogs.SetSaveFileName(longer);  // what Rewrite file uses
//   if (!dialogs.ConfirmReplace(this, longer)) return;
//
// Each dialog keeps the name last confirmed in it and opens on that name
// next time; until it has one, it opens in the start folder.
#pragma once

#include <QString>
#include <optional>
#include <utility>

class QFileDialog;
class QWidget;

class IFileDialogs {
 public:
  virtual ~IFileDialogs() = default;

  // A file to read: the confirmed full name, or nullopt when cancelled.
  virtual std::optional<QString> OpenDialog1(QWidget* parent) = 0;

  // A file to write: the confirmed full name, or nullopt when cancelled. The
  // dialog itself asks before an existing file of the chosen name is replaced.
  virtual std::optional<QString> SaveDialog1(QWidget* parent) = 0;

  // The name SaveDialog1 remembers: its last confirmed one, or the one stored.
  virtual QString SaveFileName() const = 0;
  virtual void SetSaveFileName(const QString& name) = 0;

  // Yes/no: may the existing file `name` be replaced?
  virtual bool ConfirmReplace(QWidget* parent, const QString& name) = 0;

  // Where a dialog without a remembered name opens: the folder last used.
  // Empty: the current working folder.
  virtual void SetStartFolder(const QString& folder) = 0;
};

// The platform's dialogs where it offers its own (a desktop portal or a
// platform theme), Qt's otherwise. OpenDialog1: the filters "Intel HEX
// (*.hex *.ihx *.ihex)" and "Все файлы (*)", any name may be typed.
// SaveDialog1: the one filter "*.hex", asks before replacing, adds no
// extension. Neither has a read-only box; both are resizable. The question
// is headed by `title`.
class QtFileDialogs final : public IFileDialogs {
 public:
  explicit QtFileDialogs(QString title) : title_(std::move(title)) {}
  std::optional<QString> OpenDialog1(QWidget* parent) override;
  std::optional<QString> SaveDialog1(QWidget* parent) override;
  QString SaveFileName() const override { return saveName_; }
  void SetSaveFileName(const QString& name) override { saveName_ = name; }
  bool ConfirmReplace(QWidget* parent, const QString& name) override;
  void SetStartFolder(const QString& folder) override { startFolder_ = folder; }

 private:
  std::optional<QString> Run(QFileDialog& dialog, QString& remembered) const;

  QString title_;
  QString openName_, saveName_, startFolder_;
};

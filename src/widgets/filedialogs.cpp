// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/filedialogs.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

// Opens on the remembered name, or in the start folder. The name returned
// is a full one: a typed name that does not exist comes back relative to
// the folder the dialog was set to.
std::optional<QString> QtFileDialogs::Run(QFileDialog& dialog, QString& remembered) const {
  if (!remembered.isEmpty())
    dialog.selectFile(remembered);
  else
    dialog.setDirectory(startFolder_.isEmpty() || !QFileInfo(startFolder_).isDir() ? QDir::currentPath()
                                                                                   : startFolder_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  remembered = QFileInfo(dialog.selectedFiles().front()).absoluteFilePath();
  return remembered;
}

std::optional<QString> QtFileDialogs::OpenDialog1(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("OpenDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // As in the original, a name that does not exist may be typed; reading it
  // then reports the failed read.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({QStringLiteral("Intel HEX (*.hex *.ihx *.ihex)"), QStringLiteral("Все файлы (*)")});
  return Run(dialog, openName_);
}

std::optional<QString> QtFileDialogs::SaveDialog1(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SaveDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("*.hex"));
  return Run(dialog, saveName_);
}

bool QtFileDialogs::ConfirmReplace(QWidget* parent, const QString& name) {
  QMessageBox box(parent);
  box.setObjectName(QStringLiteral("ConfirmReplace"));
  box.setWindowTitle(title_);
  box.setIcon(QMessageBox::Warning);
  box.setText(QStringLiteral("Файл %1 уже существует.\nЗаменить его?").arg(name));
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
  box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

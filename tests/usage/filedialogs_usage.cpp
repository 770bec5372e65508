// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of widgets/filedialogs.h, compiled.
#include "widgets/filedialogs.h"

#include <QWidget>

namespace {

struct Window : QWidget {
  void Read(const QString&) {}

  void Commands(IFileDialogs& dialogs, const QString& longer) {
    if (std::optional<QString> name = dialogs.OpenDialog1(this)) Read(*name);
    dialogs.SetSaveFileName(longer);  // what Rewrite file uses
    if (!dialogs.ConfirmReplace(this, longer)) return;
  }
};

}  // namespace

void FileDialogsUsage(IFileDialogs& dialogs, const QString& longer) { Window().Commands(dialogs, longer); }

// SPDX-License-Identifier: GPL-3.0-or-later
// Files opened from outside the open dialog: the command line, a drop on
// the window, and "Последние файлы". Each is read as Read from file reads
// the name its dialog returns; the folder of every file read or written is
// remembered for the dialogs' next start.
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "mainwindow/Unit1.h"
#include "mainwindow/windowsettings.h"
#include "widgets/filedialogs.h"
#include "widgets/messagebox.h"
#include "windowrules/errortext.h"

namespace {

// The local files among a drag's URLs, in order.
QStringList LocalFiles(const QMimeData* data) {
  QStringList files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile());
  return files;
}

// "&1 /path/file.hex", an ampersand in the name shown as itself; on Windows
// with backslashes, whatever form the list kept.
QString RecentItemText(int number, const QString& name) {
  return QStringLiteral("&%1 %2").arg(number).arg(QDir::toNativeSeparators(name).replace(u'&', QStringLiteral("&&")));
}

}  // namespace

void TfrmMain::OpenFile(const QString& name) {
  RunGuarded([this, &name] {
    const QString full = QFileInfo(name).absoluteFilePath();
    ReadFromFile([full] { return std::optional<QString>(full); });
  });
}

void TfrmMain::RememberFolderOf(const QString& file) {
  const QString folder = QFileInfo(file).absolutePath();
  settings_->SetLastFolder(folder);
  dialogs_->SetStartFolder(folder);
}

void TfrmMain::FillRecentMenu() {
  const QStringList files = settings_->RecentFiles();
  // The same list (a file opened again, the menu shown again): only whether
  // each file is there may have changed.
  if (files != recentShown_) {
    N12->clear();
    for (int i = 0; i < files.size(); ++i) {
      const QString& name = files[i];
      QAction* item = N12->addAction(RecentItemText(i + 1, name));
      item->setData(name);
      connect(item, &QAction::triggered, this, Guard([this, name] { OpenFile(name); }));
    }
    recentShown_ = files;
  }
  const QList<QAction*> items = N12->actions();
  for (qsizetype i = 0; i < items.size() && i < files.size(); ++i) items[i]->setEnabled(QFileInfo(files[i]).isFile());
  N12->menuAction()->setEnabled(!files.isEmpty());
}

// The window and every child that takes drops of its own (the edit boxes
// take dragged text): a drag that carries local files is the window's.
void TfrmMain::AcceptFileDrops() {
  setAcceptDrops(true);
  for (QWidget* child : findChildren<QWidget*>())
    if (child->acceptDrops()) child->installEventFilter(this);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (LocalFiles(drop->mimeData()).isEmpty()) break;
      if (event->type() == QEvent::Drop)
        dropEvent(drop);
      else
        drop->acceptProposedAction();
      return true;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
  const QStringList files = LocalFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  ReadDroppedFiles(files);
}

void TfrmMain::ReadDroppedFiles(const QStringList& files) {
  if (files.size() > 1) {
    const QString text = QStringLiteral("Перетащено файлов: %1. Читается только первый:\n%2")
                             .arg(files.size())
                             .arg(QDir::toNativeSeparators(files.front()));
    RunGuarded(
        [this, &text] { MessageBoxes().Show(this, QString::fromUtf8(kApplicationTitle), text, MsgIcon::Information); });
  }
  OpenFile(files.front());
}

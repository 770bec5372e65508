// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/windowsettings.h"

#include <QSettings>

#include "mainwindow/recentfiles.h"

namespace {

// Loads the remembered window state once, in the constructor, and answers from members afterwards.
// A setter updates its member first and then, when an INI file was given, writes the key and syncs
// at once, so the file keeps up while the window is open. Without a file, settings_ stays null and
// the members alone carry the state.
constexpr const char* kRecentKey = "RecentFiles";
constexpr const char* kFolderKey = "LastFolder";
constexpr const char* kSizeKey = "WindowSize";
constexpr const char* kMaximizedKey = "WindowMaximized";

// "628x446"; anything else, or a size of no area, is none.
QSize SizeFromText(const QString& text) {
  // "628x446x1" splits into three parts and is refused.
  const QStringList parts = text.split(QLatin1Char('x'));
  if (parts.size() != 2) return {};
  bool okWidth = false, okHeight = false;
  const QSize size(parts[0].toInt(&okWidth), parts[1].toInt(&okHeight));
  return okWidth && okHeight && size.width() > 0 && size.height() > 0 ? size : QSize();
}

}  // namespace

TWindowSettings::TWindowSettings(const QString& file) {
  if (file.isEmpty()) return;
  settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
  // Cut here too, since the stored list may be longer than the limit.
  recent_ = settings_->value(kRecentKey).toStringList().mid(0, static_cast<int>(kRecentFilesMax));
  lastFolder_ = settings_->value(kFolderKey).toString();
  windowSize_ = SizeFromText(settings_->value(kSizeKey).toString());
  // Maximized counts only beside a usable size to restore to.
  maximized_ = windowSize_.isValid() && settings_->value(kMaximizedKey).toBool();
}

// Defined here because deleting the QSettings needs its full type, which the header only declares.
TWindowSettings::~TWindowSettings() = default;

void TWindowSettings::AddRecentFile(const QString& name) {
  std::vector<std::string> list;
  for (const QString& entry : recent_) list.push_back(entry.toStdString());
  recent_.clear();
  for (const std::string& entry : WithRecentFile(std::move(list), name.toStdString()))
    recent_.push_back(QString::fromStdString(entry));
  if (settings_) {
    settings_->setValue(kRecentKey, recent_);
    settings_->sync();
  }
}

void TWindowSettings::SetLastFolder(const QString& folder) {
  lastFolder_ = folder;
  if (settings_) {
    settings_->setValue(kFolderKey, folder);
    settings_->sync();
  }
}

void TWindowSettings::SetWindowSize(QSize size, bool maximized) {
  windowSize_ = size;
  maximized_ = maximized;
  if (settings_) {
    settings_->setValue(kSizeKey, QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    settings_->setValue(kMaximizedKey, maximized);
    settings_->sync();
  }
}

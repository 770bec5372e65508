// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/windowsettings.h"

#include <QSettings>

#include "mainwindow/recentfiles.h"

namespace {

constexpr const char* kRecentKey = "RecentFiles";
constexpr const char* kFolderKey = "LastFolder";

}  // namespace

TWindowSettings::TWindowSettings(const QString& file) {
  if (file.isEmpty()) return;
  settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
  recent_ = settings_->value(kRecentKey).toStringList().mid(0, static_cast<int>(kRecentFilesMax));
  lastFolder_ = settings_->value(kFolderKey).toString();
}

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

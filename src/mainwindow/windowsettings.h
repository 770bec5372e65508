// SPDX-License-Identifier: GPL-3.0-or-later
// What the window remembers from one run to the next: the recent files, the
// folder last used by a dialog or an open, and the window's size. Kept in an INI file in the
// user's configuration folder (cruiseconf.conf); without one, for this run
// only.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

class TWindowSettings {
 public:
  // `file` empty: nothing is read or written.
  explicit TWindowSettings(const QString& file);
  ~TWindowSettings();
  TWindowSettings(const TWindowSettings&) = delete;
  TWindowSettings& operator=(const TWindowSettings&) = delete;

  // Newest first, at most kRecentFilesMax (mainwindow/recentfiles.h).
  QStringList RecentFiles() const { return recent_; }
  void AddRecentFile(const QString& name);

  // Empty until a folder was used.
  QString LastFolder() const { return lastFolder_; }
  void SetLastFolder(const QString& folder);

  // The size of the window when it last closed (its size before it was
  // maximized, when it was); invalid until one was stored, and when what
  // is stored is no size.
  QSize WindowSize() const { return windowSize_; }
  bool WindowMaximized() const { return maximized_; }
  void SetWindowSize(QSize size, bool maximized);

 private:
  std::unique_ptr<QSettings> settings_;
  QStringList recent_;
  QString lastFolder_;
  QSize windowSize_;
  bool maximized_ = false;
};

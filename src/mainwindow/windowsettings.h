// SPDX-License-Identifier: GPL-3.0-or-later
// What the window remembers from one run to the next: the recent files, the
// folder last used by a dialog or an open, and the window's size. Kept in an INI file in the
// user's configuration folder (cruiseconf.conf); without one, for this run
// only.
//
// The file is read as the core reads a file (hexfile/readonlyfile.h: a FIFO
// or device is never waited on) and stored as every save of ours is
// (hexfile/atomicfile.h): a symbolic link to a regular file is followed and
// that file replaced in its own folder. Anything else at the name, or at the
// end of its links (a device, FIFO, socket or folder), or a file that cannot
// be read, is left alone: the settings are then neither read nor stored, and
// nothing is said. The file is Qt's INI text (QSettings reads it): a file of
// our keys alone is written here as QSettings writes it (its lines; by
// name, where QSettings on Windows keeps a file's keys where they stood),
// straight to the file; one that holds more (another section, another key, a value of
// another type) is kept in a private scratch copy for QSettings, which each
// change is stored from, so that nothing in it is lost. A value set as it
// already was stores nothing, and the changes made while a Batch lives are
// stored once, at their end. A store syncs the file but not its folder
// (AtomicFile::FolderSync::Skipped): a crash may lose the last change, never
// the file.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <string>

class QSettings;
class QTemporaryDir;

class TWindowSettings {
 public:
  // `file` empty: nothing is read or stored.
  explicit TWindowSettings(const QString& file);
  ~TWindowSettings();
  TWindowSettings(const TWindowSettings&) = delete;
  TWindowSettings& operator=(const TWindowSettings&) = delete;

  // Newest first, at most kRecentFilesMax (windowrules/recentfiles.h).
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

  // Holds back the stores of the changes made while it lives, and stores
  // them together when it ends (the last one, where they nest):
  //
  //   const TWindowSettings::Batch opening(settings);
  //   settings.SetLastFolder(folder);
  //   settings.AddRecentFile(file);  // one store of both, at the scope's end
  class Batch {
   public:
    explicit Batch(TWindowSettings& settings);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    TWindowSettings& settings_;
  };

 private:
  // `value` under `key`, marked unstored when it differs from what is there.
  void Set(const char* key, const QVariant& value);
  // Stores what is unstored, unless a Batch holds it back.
  void StoreChanges();
  // The text to the file; a failure is left unsaid.
  void Store();

  std::string file_;                        // as the core names it; empty: nothing stored
  QVariantMap values_;                      // our keys as QSettings reads them, with the changes
  std::unique_ptr<QTemporaryDir> scratch_;  // holds the scratch copy of a file that holds more
  std::unique_ptr<QSettings> settings_;     // over the scratch copy; null: values_ is the file
  QStringList recent_;
  QString lastFolder_;
  QSize windowSize_;
  bool maximized_ = false;
  bool unstored_ = false;  // a change not yet stored
  int batches_ = 0;        // the Batches alive
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/windowsettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "hexfile/atomicfile.h"
#include "hexfile/inouterror.h"
#include "hexfile/readonlyfile.h"
#include "mainwindow/localpath.h"
#include "platform/fspath.h"
#include "windowrules/recentfiles.h"

namespace {

constexpr const char* kRecentKey = "RecentFiles";
constexpr const char* kFolderKey = "LastFolder";
constexpr const char* kSizeKey = "WindowSize";
constexpr const char* kMaximizedKey = "WindowMaximized";

// A settings file this large is none of ours: it is left alone.
constexpr std::uint64_t kMaxSettingsSize = std::uint64_t{1} << 20;

// What the regular file at `name` holds: empty when nothing stands there;
// nothing when something else does, or it cannot be read.
std::optional<QByteArray> SettingsText(const std::string& name) {
  try {
    ReadOnlyFile file(name);
    if (file.Size() > kMaxSettingsSize) return std::nullopt;
    QByteArray text(static_cast<qsizetype>(file.Size()), '\0');
    text.resize(static_cast<qsizetype>(file.Read(text.data(), static_cast<std::size_t>(text.size()))));
    return text;
  } catch (const EInOutError& e) {
    if (e.Code == ENOENT) return QByteArray();
    return std::nullopt;
  }
}

// "628x446"; anything else, or a size of no area, is none.
QSize SizeFromText(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('x'));
  if (parts.size() != 2) return {};
  bool okWidth = false, okHeight = false;
  const QSize size(parts[0].toInt(&okWidth), parts[1].toInt(&okHeight));
  return okWidth && okHeight && size.width() > 0 && size.height() > 0 ? size : QSize();
}

}  // namespace

TWindowSettings::TWindowSettings(const QString& file) {
  if (file.isEmpty()) return;
  const std::string name = LocalPath(file);
  const std::optional<QByteArray> text = SettingsText(name);
  if (!text) return;
  scratch_ = std::make_unique<QTemporaryDir>();
  const QString copy = scratch_->filePath(QStringLiteral("cruiseconf.conf"));
  QFile scratchFile(copy);
  if (!scratch_->isValid() || !scratchFile.open(QIODevice::WriteOnly) || scratchFile.write(*text) != text->size()) {
    scratch_.reset();
    return;
  }
  scratchFile.close();
  file_ = name;
  settings_ = std::make_unique<QSettings>(copy, QSettings::IniFormat);
  recent_ = settings_->value(kRecentKey).toStringList().mid(0, static_cast<int>(kRecentFilesMax));
  lastFolder_ = settings_->value(kFolderKey).toString();
  windowSize_ = SizeFromText(settings_->value(kSizeKey).toString());
  maximized_ = windowSize_.isValid() && settings_->value(kMaximizedKey).toBool();
}

TWindowSettings::~TWindowSettings() = default;

void TWindowSettings::Set(const char* key, const QVariant& value) {
  if (settings_->value(QLatin1String(key)) == value) return;
  settings_->setValue(QLatin1String(key), value);
  unstored_ = true;
}

void TWindowSettings::StoreChanges() {
  if (!settings_ || !unstored_ || batches_ > 0) return;
  unstored_ = false;
  Store();
}

void TWindowSettings::Store() {
  settings_->sync();
  if (settings_->status() != QSettings::NoError) return;
  QFile scratchFile(settings_->fileName());
  if (!scratchFile.open(QIODevice::ReadOnly)) return;
  const QByteArray text = scratchFile.readAll();
  // The folder is made on the first store, as the configuration folder may
  // not exist yet.
  std::error_code ignored;
  std::filesystem::create_directories(FsPath(file_).parent_path(), ignored);
  try {
    AtomicFile out(file_);
    out.Write(text.constData(), static_cast<std::size_t>(text.size()));
    out.Commit();
  } catch (const EInOutError&) {
    // What the window remembers is a convenience: a run that cannot store
    // it goes on without a word, as one without a configuration folder does.
  }
}

TWindowSettings::Batch::Batch(TWindowSettings& settings) : settings_(settings) { ++settings_.batches_; }

TWindowSettings::Batch::~Batch() {
  --settings_.batches_;
  try {
    settings_.StoreChanges();
  } catch (...) {
    // As a failed store: the run goes on with what it remembers.
  }
}

void TWindowSettings::AddRecentFile(const QString& name) {
  std::vector<std::string> list;
  for (const QString& entry : recent_) list.push_back(entry.toStdString());
  recent_.clear();
  for (const std::string& entry : WithRecentFile(std::move(list), name.toStdString()))
    recent_.push_back(QString::fromStdString(entry));
  if (!settings_) return;
  Set(kRecentKey, recent_);
  StoreChanges();
}

void TWindowSettings::SetLastFolder(const QString& folder) {
  lastFolder_ = folder;
  if (!settings_) return;
  Set(kFolderKey, folder);
  StoreChanges();
}

void TWindowSettings::SetWindowSize(QSize size, bool maximized) {
  windowSize_ = size;
  maximized_ = maximized;
  if (!settings_) return;
  Set(kSizeKey, QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
  Set(kMaximizedKey, maximized);
  StoreChanges();
}

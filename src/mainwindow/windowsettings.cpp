// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/windowsettings.h"

#include <QFile>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <array>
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

// Loads the remembered window state once, in the constructor, and answers from members afterwards.
// A setter updates its member first and then, when an INI file was given, writes the key and syncs
// at once, so the file keeps up while the window is open. Without a file, settings_ stays null and
// the members alone carry the state.
constexpr const char* kRecentKey = "RecentFiles";
constexpr const char* kFolderKey = "LastFolder";
constexpr const char* kSizeKey = "WindowSize";
constexpr const char* kMaximizedKey = "WindowMaximized";

// In the order QSettings writes them: by name.
constexpr std::array<const char*, 4> kKeys = {kFolderKey, kRecentKey, kMaximizedKey, kSizeKey};

// A settings file this large is none of ours: it is left alone.
constexpr std::uint64_t kMaxSettingsSize = std::uint64_t{1} << 20;

#if defined(Q_OS_WIN)
constexpr const char* kLineEnd = "\r\n";
#else
constexpr const char* kLineEnd = "\n";
#endif

bool IsHexDigit(char16_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A string as QSettings' INI text gives it: UTF-8, with C escapes for
// quotes, backslashes and control characters (a hex digit after a \x or \0
// escape escaped too, so that it is not read as part of it), in quotes
// when it holds a ';', ',' or '=' or begins or ends with a space.
void AppendIniString(const QString& text, QByteArray& out) {
  const qsizetype start = out.size();
  QStringEncoder toUtf8(QStringEncoder::Utf8);
  bool quoted = false;
  bool escapeHexDigit = false;
  for (const QChar qch : text) {
    const char16_t ch = qch.unicode();
    if (ch == ';' || ch == ',' || ch == '=') quoted = true;
    if (escapeHexDigit && IsHexDigit(ch)) {
      out += "\\x" + QByteArray::number(ch, 16);
      continue;
    }
    escapeHexDigit = false;
    switch (ch) {
      case 0:
        out += "\\0";
        escapeHexDigit = true;
        break;
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\v':
        out += "\\v";
        break;
      case '"':
      case '\\':
        out += '\\';
        out += static_cast<char>(ch);
        break;
      default:
        if (ch <= 0x1F) {
          out += "\\x" + QByteArray::number(ch, 16);
          escapeHexDigit = true;
        } else {
          out += toUtf8(QStringView(&qch, 1));
        }
    }
  }
  if (quoted || (start < out.size() && (out.at(start) == ' ' || out.back() == ' '))) {
    out.insert(start, '"');
    out += '"';
  }
}

// A string value: one that holds a NUL is marked as a string, and one that
// begins with '@' gets another, as the marks of other types begin so.
void AppendIniValue(const QString& text, QByteArray& out) {
  if (text.contains(QChar::Null)) {
    AppendIniString(QStringLiteral("@String(") + text + u')', out);
  } else {
    AppendIniString(text.startsWith(u'@') ? QLatin1Char('@') + text : text, out);
  }
}

// The value types of a file of ours, as QSettings reads and we set them.
bool IsPlainValue(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

// The text QSettings writes of a [General] section of plain values.
QByteArray IniText(const QVariantMap& values) {
  QByteArray text = QByteArray("[General]") + kLineEnd;
  for (auto i = values.cbegin(); i != values.cend(); ++i) {
    text += i.key().toLatin1() + '=';
    const QVariant& value = i.value();
    if (!value.isValid()) {
      text += "@Invalid()";
    } else if (value.metaType().id() == QMetaType::QStringList) {
      const QStringList list = value.toStringList();
      // An empty list reads back as none, as one of an empty string would not.
      if (list.isEmpty()) text += "@Invalid()";
      for (qsizetype n = 0; n < list.size(); ++n) {
        if (n != 0) text += ", ";
        AppendIniValue(list[n], text);
      }
    } else {
      AppendIniValue(value.toString(), text);
    }
    text += kLineEnd;
  }
  return text;
}

// Whether QSettings' reading of a file holds our keys alone, with plain values.
bool HoldsOursAlone(const QSettings& settings) {
  if (!settings.childGroups().isEmpty()) return false;
  for (const QString& key : settings.allKeys()) {
    if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end() || !IsPlainValue(settings.value(key))) return false;
  }
  return true;
}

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
  for (const char* key : kKeys)
    if (settings_->contains(QLatin1String(key)))
      values_.insert(QLatin1String(key), settings_->value(QLatin1String(key)));
  recent_ = values_.value(kRecentKey).toStringList().mid(0, static_cast<int>(kRecentFilesMax));
  lastFolder_ = values_.value(kFolderKey).toString();
  windowSize_ = SizeFromText(values_.value(kSizeKey).toString());
  maximized_ = windowSize_.isValid() && values_.value(kMaximizedKey).toBool();
  if (HoldsOursAlone(*settings_)) {
    settings_.reset();
    scratch_.reset();
  }
}

// Defined here because deleting the QSettings needs its full type, which the header only declares.
TWindowSettings::~TWindowSettings() = default;

void TWindowSettings::Set(const char* key, const QVariant& value) {
  const QString name = QLatin1String(key);
  if (values_.value(name) == value) return;
  values_.insert(name, value);
  if (settings_) settings_->setValue(name, value);
  unstored_ = true;
}

void TWindowSettings::StoreChanges() {
  if (file_.empty() || !unstored_ || batches_ > 0) return;
  unstored_ = false;
  Store();
}

void TWindowSettings::Store() {
  QByteArray text;
  if (settings_) {
    settings_->sync();
    if (settings_->status() != QSettings::NoError) return;
    QFile scratchFile(settings_->fileName());
    if (!scratchFile.open(QIODevice::ReadOnly)) return;
    text = scratchFile.readAll();
  } else {
    text = IniText(values_);
  }
  // The folder is made on the first store, as the configuration folder may
  // not exist yet.
  std::error_code ignored;
  std::filesystem::create_directories(FsPath(file_).parent_path(), ignored);
  try {
    AtomicFile out(file_);
    out.Write(text.constData(), static_cast<std::size_t>(text.size()));
    out.Commit(AtomicFile::FolderSync::Skipped);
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
  if (file_.empty()) return;
  Set(kRecentKey, recent_);
  StoreChanges();
}

void TWindowSettings::SetLastFolder(const QString& folder) {
  lastFolder_ = folder;
  if (file_.empty()) return;
  Set(kFolderKey, folder);
  StoreChanges();
}

void TWindowSettings::SetWindowSize(QSize size, bool maximized) {
  windowSize_ = size;
  maximized_ = maximized;
  if (file_.empty()) return;
  Set(kSizeKey, QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
  Set(kMaximizedKey, maximized);
  StoreChanges();
}

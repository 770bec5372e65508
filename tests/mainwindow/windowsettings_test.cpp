// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of the settings file after a store: the same as QSettings
// writes for the same values on the same file (on Windows the same lines),
// whether the file holds our keys alone (written here) or more (written by
// QSettings), for values that its INI text quotes or escapes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

#include "mainwindow/windowsettings.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void WriteAll(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(text), text.size());
}

// What QSettings makes of `start` (nothing when null) with the values the
// store holds set on it.
QByteArray QSettingsText(const QString& path, const QByteArray* start, const TWindowSettings& stored) {
  if (start != nullptr) WriteAll(path, *start);
  {
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue("LastFolder", stored.LastFolder());
    settings.setValue("RecentFiles", stored.RecentFiles());
    if (stored.WindowSize().isValid()) {
      settings.setValue("WindowSize",
                        QStringLiteral("%1x%2").arg(stored.WindowSize().width()).arg(stored.WindowSize().height()));
      settings.setValue("WindowMaximized", stored.WindowMaximized());
    }
  }
  return ReadAll(path);
}

// A file's text for comparing: as it stands; on Windows its lines sorted,
// since QSettings there keeps a file's keys in the order they stood in it
// and puts new ones elsewhere than by name, an order its reading ignores.
QByteArray Lines(const QByteArray& text) {
#if defined(_WIN32)
  QList<QByteArray> lines = text.split('\n');
  std::sort(lines.begin(), lines.end());
  return lines.join('\n');
#else
  return text;
#endif
}

// Text that QSettings' INI text quotes, escapes or encodes.
const char16_t kLoneHigh[] = {u'/', u'a', 0xD83D, 0};
const char16_t kLoneLow[] = {u'/', 0xDE00, u'b', 0};
const QString kTexts[] = {
    "/home/user/units",
    " leading and trailing ",
    "a,b;c=d",
    "C:\\Units\\\"car\"",
    QString::fromUtf8("/home/user/Прошивки 😀"),
    QString("tab\tline\nend\rbell\a\x01"
            "9b\x1f"
            "F\x7f"),
    QString::fromUtf16(u"nul\0"
                       u"7,x",
                       7),
    "@at",
    "@@at",
    "@Variant(x)",
    "",
    QString::fromUtf16(kLoneHigh),
    QString::fromUtf16(kLoneLow),
};

// Files as they may stand before the store: none, ours in other forms, and
// ones holding more than ours, which QSettings keeps.
const struct Start {
  const char* Name;
  const char* Text;  // null: no file
} kStarts[] = {
    {"no file", nullptr},
    {"empty", ""},
    {"ours",
     "[General]\nLastFolder=/old\nRecentFiles=/old/a.hex, /old/b.hex\nWindowMaximized=true\nWindowSize=700x500\n"},
    {"ours, loosely written",
     "\xEF\xBB\xBF; remembered\r\n[general]\r\n  WindowSize = 700x500 \r\nRecentFiles = \"/old, a.hex\"\r\n"
     "WindowMaximized=@Invalid()\r\n"},
    {"another section", "[General]\nLastFolder=/old\n\n[Other]\nkey=value\n"},
    {"another key", "[General]\nLastFolder=/old\nTheirs=1\n"},
    {"a value of another type", "[General]\nWindowSize=@Size(700 500)\nLastFolder=/old\n"},
};

TEST(WindowSettingsFile, IsWhatQSettingsWritesForTheSameValues) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath("cruiseconf.conf");
  const QString reference = dir.filePath("reference.conf");
  for (const Start& start : kStarts) {
    for (const QString& text : kTexts) {
      SCOPED_TRACE(std::string(start.Name) + ", " + text.toStdString());
      QFile::remove(name);
      QFile::remove(reference);
      const QByteArray startText(start.Text != nullptr ? start.Text : "");
      if (start.Text != nullptr) WriteAll(name, startText);
      {
        TWindowSettings settings(name);
        const TWindowSettings::Batch opening(settings);
        settings.SetLastFolder(text);
        settings.AddRecentFile("/first.hex");
        settings.AddRecentFile(text);
        settings.AddRecentFile("/second, " + text);
      }
      {
        TWindowSettings settings(name);
        settings.SetWindowSize(QSize(640, 480), text.size() % 2 == 0);
        EXPECT_EQ(Lines(ReadAll(name)),
                  Lines(QSettingsText(reference, start.Text != nullptr ? &startText : nullptr, settings)));
        EXPECT_EQ(settings.LastFolder(), QSettings(reference, QSettings::IniFormat).value("LastFolder").toString())
            << "read back as QSettings reads it";
      }
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                (QStringList{"cruiseconf.conf", "reference.conf"}))
          << "no temporary file left";
    }
  }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// File names between Qt's strings and the bytes the core passes to the
// system, in the locale's file name encoding; on Windows in UTF-8, which the
// core turns into the wide-character names the system takes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

#if defined(_WIN32)
inline std::string LocalPath(const QString& name) { return name.toStdString(); }

inline QString DisplayPath(const std::string& name) { return QString::fromStdString(name); }
#else
inline std::string LocalPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

inline QString DisplayPath(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }
#endif

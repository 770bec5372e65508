// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>

#include "mainwindow/localpath.h"

// C:/a/b.hex becomes C:\a\b.hex; a name already written with backslashes passes through unchanged.
std::string LocalPath(const QString& name) { return QDir::toNativeSeparators(name).toStdString(); }

QString DisplayPath(const std::string& name) { return QDir::toNativeSeparators(QString::fromStdString(name)); }

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QFile>

#include "mainwindow/localpath.h"

std::string LocalPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

// Bytes the encoding cannot decode are replaced, so LocalPath() may not give the same name back.
QString DisplayPath(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

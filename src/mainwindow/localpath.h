// SPDX-License-Identifier: GPL-3.0-or-later
// File names between Qt's strings and the bytes the core passes to the
// system, in the locale's file name encoding; on Windows in UTF-8, which the
// core turns into the wide-character names the system takes, and with the
// backslashes a Windows user reads and types (Qt's own names have '/').
#pragma once

#include <QString>

#include <string>

std::string LocalPath(const QString& name);
QString DisplayPath(const std::string& name);

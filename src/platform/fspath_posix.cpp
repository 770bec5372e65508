// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fspath.h"

std::filesystem::path FsPath(const std::string& path) { return std::filesystem::path(path); }

std::string PathText(const std::filesystem::path& path) { return path.string(); }

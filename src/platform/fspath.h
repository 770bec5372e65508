// SPDX-License-Identifier: GPL-3.0-or-later
// A core path (a std::string, UTF-8 on Windows) as a std::filesystem::path
// and back. On Windows a path made from a plain std::string would be read in
// the ANSI code page, which has no room for most names; elsewhere the bytes
// pass as they are.
#pragma once

#include <filesystem>
#include <string>

std::filesystem::path FsPath(const std::string& path);
std::string PathText(const std::filesystem::path& path);

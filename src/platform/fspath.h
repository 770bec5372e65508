// SPDX-License-Identifier: GPL-3.0-or-later
// A core path (a std::string, UTF-8 on Windows) as a std::filesystem::path
// and back. On Windows a path made from a plain std::string would be read in
// the ANSI code page, which has no room for most names; elsewhere the bytes
// pass as they are.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path FsPath(const std::string& path) {
#if defined(_WIN32)
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
  return std::filesystem::path(path);
#endif
}

inline std::string PathText(const std::filesystem::path& path) {
#if defined(_WIN32)
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

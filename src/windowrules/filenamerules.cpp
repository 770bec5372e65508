// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowrules/filenamerules.h"

#include <algorithm>

bool IsReadableName(const std::string& name) {
  // Continuation bytes of UTF-8 (10xxxxxx) start no character.
  const auto characters =
      std::count_if(name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return static_cast<std::size_t>(characters) >= kShortestReadName;
}

std::string WithHexExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  std::string extension;
  if (dot != std::string::npos && name.find('/', dot) == std::string::npos) extension = name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  for (const char* kept : {".HEX", ".IHX", ".IHEX"})
    if (extension == kept) return name;
  return name + ".hex";
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "platform/folders.h"
#include "platform/widepath.h"

// Makes, lists and removes folders through wide-character system calls on paths converted by
// WidePath. A failed call gives false or an empty list, or is ignored by RemoveTree.
bool MakeFolder(const std::string& path) { return ::CreateDirectoryW(WidePath(path).c_str(), nullptr) != 0; }

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((WidePath(folder) + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Narrow(name));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

void RemoveTree(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  // DeleteFileW refuses a read-only file, so its attributes are reset first.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(wide.c_str());
    return;
  }
  // RemoveDirectoryW takes only an empty folder, so the contents go first. NamesIn has closed its
  // search by then, so no open handle holds the folder.
  for (const std::string& name : NamesIn(path)) RemoveTree(path + "\\" + name);
  ::RemoveDirectoryW(wide.c_str());
}

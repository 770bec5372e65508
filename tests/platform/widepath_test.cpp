// SPDX-License-Identifier: GPL-3.0-or-later
// The names the Windows file calls are given: absolute, normalised, and in
// the \\?\ form that has no 260-character limit, whatever form the user or
// Qt wrote them in.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "platform/widepath.h"

namespace {

std::wstring CurrentFolder() {
  wchar_t folder[32768];
  const DWORD length = ::GetCurrentDirectoryW(32768, folder);
  std::wstring text(folder, length);
  if (!text.empty() && text.back() != L'\\') text += L'\\';
  return text;
}

TEST(WidePath, AbsoluteNormalisedAndPrefixed) {
  const std::string deep = "C:\\" + std::string(250, 'd') + "\\" + std::string(60, 'e') + ".hex";
  const struct {
    std::string path;
    std::wstring wide;
  } cases[] = {
      {"C:\\Прошивки\\блок.hex", L"\\\\?\\C:\\Прошивки\\блок.hex"},
      // Qt's separators, "." and "..": the prefix would keep them verbatim.
      {"C:/Прошивки/./старые/../блок.hex", L"\\\\?\\C:\\Прошивки\\блок.hex"},
      {"C:\\a\\\\b\\..\\..\\c.hex", L"\\\\?\\C:\\c.hex"},
      // A share.
      {"\\\\server\\share\\блок.hex", L"\\\\?\\UNC\\server\\share\\блок.hex"},
      {"//server/share/old/../блок.hex", L"\\\\?\\UNC\\server\\share\\блок.hex"},
      // Already in the system's own forms: as they are.
      {"\\\\?\\C:\\a\\.\\b.hex", L"\\\\?\\C:\\a\\.\\b.hex"},
      {"\\\\?\\UNC\\server\\share\\b.hex", L"\\\\?\\UNC\\server\\share\\b.hex"},
      {"\\\\.\\COM1", L"\\\\.\\COM1"},
      // Longer than MAX_PATH.
      {deep, L"\\\\?\\" + std::wstring(deep.begin(), deep.end())},
      // Nothing to make absolute: the call refuses it as before.
      {"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(WidePath(c.path), c.wide) << c.path;
}

TEST(WidePath, ARelativeNameIsTakenInTheCurrentFolder) {
  const std::wstring here = CurrentFolder();
  EXPECT_EQ(WidePath("блок.hex"), L"\\\\?\\" + here + L"блок.hex");
  EXPECT_EQ(WidePath("./old/../блок.hex"), L"\\\\?\\" + here + L"блок.hex");
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program and the user's configuration are on Windows. A copy
// that was unpacked or installed into a folder its user may write keeps
// defaults.txt beside cruiseconf.exe; otherwise (Program Files for a
// standard user) the file is %APPDATA%\cruiseconf\defaults.txt, and an
// administrator's %PROGRAMDATA%\cruiseconf\defaults.txt serves every user
// who has none of their own.
#include "params/defaultslocation.h"

#include <cwchar>

#include <windows.h>

#include "platform/widepath.h"

namespace {

constexpr const char* kAppFolder = "cruiseconf";

// An absolute folder from the variable ("C:\..." or "\\server\..."), or "".
std::string FolderEnv(const wchar_t* name) {
  const wchar_t* value = ::_wgetenv(name);
  if (value == nullptr) return {};
  std::wstring text = value;
  const bool absolute = (text.size() >= 3 && text[1] == L':' && (text[2] == L'\\' || text[2] == L'/')) ||
                        (text.size() >= 2 && text[0] == L'\\' && text[1] == L'\\');
  if (!absolute) return {};
  while (text.size() > 3 && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
  return Narrow(text);
}

}  // namespace

std::string ExecutableDir() {
  std::wstring exe(32768, L'\0');
  const DWORD length = ::GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
  if (length == 0 || length >= exe.size()) return ".";
  exe.resize(length);
  const std::size_t slash = exe.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::string(".") : Narrow(exe.substr(0, slash));
}

std::string UserConfigDir() {
  const std::string base = FolderEnv(L"APPDATA");
  return base.empty() ? std::string() : InFolder(base, kAppFolder);
}

std::vector<std::string> SystemConfigDirs() {
  const std::string base = FolderEnv(L"PROGRAMDATA");
  if (base.empty()) return {};
  return {InFolder(base, kAppFolder)};
}

// No place marks an install here: whether the program's folder may be
// written decides (FolderTakesFiles).
bool IsInstalledLocation(const std::string&, const std::string&) { return false; }

std::string InstallBinDir() { return {}; }

std::string InFolder(const std::string& dir, const char* name) {
  return dir.empty() || dir.back() == '\\' || dir.back() == '/' ? dir + name : dir + "\\" + name;
}

// Asked of the folder itself, by making a file there that goes at once:
// the read-only attribute says nothing of the ACL that decides.
bool FolderTakesFiles(const std::string& dir) {
  const std::wstring probe = WidePath(InFolder(dir, ".cruiseconf-probe-")) + std::to_wstring(::GetCurrentProcessId());
  const HANDLE handle =
      ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_EXISTS;
  ::CloseHandle(handle);
  return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' resources as Windows reads them: Explorer's Properties and
// Apps & features take the version information, the loader the manifest,
// Explorer, the Start menu and the .hex file type the first icon.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/widepath.h"

namespace {

struct Program {
  const char* path;
  const wchar_t* fileName;
  bool hasIcon;
};

std::vector<Program> Programs() {
  std::vector<Program> programs{{CRUISE_CLI, L"cruiseconf-cli.exe", false}};
#if defined(CRUISE_WINDOW)
  programs.push_back({CRUISE_WINDOW, L"cruiseconf.exe", true});
#endif
  return programs;
}

// The program's file opened for its resources only.
class ResourceFile {
 public:
  explicit ResourceFile(const char* path)
      : module_(::LoadLibraryExW(Widen(path).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ResourceFile() {
    if (module_ != nullptr) ::FreeLibrary(module_);
  }
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;

  // The bytes of resource NAME of TYPE, empty where there is none.
  std::string Bytes(const wchar_t* type, const wchar_t* name) const {
    if (module_ == nullptr) return {};
    HRSRC found = ::FindResourceW(module_, name, type);
    if (found == nullptr) return {};
    HGLOBAL loaded = ::LoadResource(module_, found);
    const auto* data = static_cast<const char*>(::LockResource(loaded));
    return data == nullptr ? std::string() : std::string(data, ::SizeofResource(module_, found));
  }

  // The names of the resources of TYPE.
  std::vector<std::wstring> Names(const wchar_t* type) const {
    std::vector<std::wstring> names;
    if (module_ == nullptr) return names;
    ::EnumResourceNamesW(
        module_, type,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR into) -> BOOL {
          auto& list = *reinterpret_cast<std::vector<std::wstring>*>(into);
          list.push_back(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<std::uintptr_t>(name))
                                              : std::wstring(name));
          return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&names));
    return names;
  }

  bool Opened() const { return module_ != nullptr; }

 private:
  HMODULE module_;
};

std::vector<std::uint16_t> VersionParts(const std::string& text) {
  std::vector<std::uint16_t> parts;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t dot = std::min(text.find('.', at), text.size());
    parts.push_back(static_cast<std::uint16_t>(std::stoi(text.substr(at, dot - at))));
    at = dot + 1;
  }
  while (parts.size() < 4) parts.push_back(0);
  return parts;
}

TEST(Resources, VersionInformationIsTheProjectsVersion) {
  const std::vector<std::uint16_t> want = VersionParts(CRUISE_VERSION);
  const std::wstring version = Widen(CRUISE_VERSION);
  for (const Program& program : Programs()) {
    SCOPED_TRACE(program.path);
    const std::wstring path = Widen(program.path);
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), nullptr);
    ASSERT_NE(size, 0u) << "no version information";
    std::vector<char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const std::vector<std::uint16_t> file{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                                          HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
    const std::vector<std::uint16_t> product{HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                                             HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS)};
    EXPECT_EQ(file, want);
    EXPECT_EQ(product, want);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    const struct {
      const wchar_t* key;
      std::wstring value;
    } strings[] = {
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"ProductName", L"cruiseconf"},
        {L"OriginalFilename", program.fileName},
    };
    for (const auto& s : strings) {
      wchar_t* value = nullptr;
      const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + s.key;
      ASSERT_TRUE(::VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
          << Narrow(s.key);
      EXPECT_EQ(std::wstring(value), s.value) << Narrow(s.key);
    }
  }
}

TEST(Resources, ManifestDeclaresWindows10And11AndLongPaths) {
  for (const Program& program : Programs()) {
    SCOPED_TRACE(program.path);
    const ResourceFile file(program.path);
    ASSERT_TRUE(file.Opened());
    const std::string manifest = file.Bytes(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty()) << "no manifest where the loader looks (RT_MANIFEST 1)";
    for (const char* part : {
             R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)",
             R"(<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>)",
             R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
         })
      EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
}

// The first icon group holds the sizes Explorer asks for: 16 and 32 in lists,
// 48 for large icons, 256 for the extra-large view and the Start menu.
TEST(Resources, TheWindowsIconHoldsEverySizeExplorerShows) {
  for (const Program& program : Programs()) {
    SCOPED_TRACE(program.path);
    const ResourceFile file(program.path);
    const std::vector<std::wstring> groups = file.Names(MAKEINTRESOURCEW(14));
    if (!program.hasIcon) {
      EXPECT_TRUE(groups.empty());
      continue;
    }
    ASSERT_FALSE(groups.empty()) << "no icon";
    const std::wstring& first = groups.front();
    const std::string group = file.Bytes(
        MAKEINTRESOURCEW(14), first[0] == L'#' ? MAKEINTRESOURCEW(std::stoi(first.substr(1))) : first.c_str());
    // GRPICONDIR: reserved, type, count; then 14-byte entries, the width first (0 for 256).
    ASSERT_GE(group.size(), 6u);
    const std::size_t count = static_cast<unsigned char>(group[4]) | static_cast<unsigned char>(group[5]) << 8;
    ASSERT_EQ(group.size(), 6 + 14 * count);
    std::set<int> widths;
    for (std::size_t i = 0; i < count; ++i) {
      const int width = static_cast<unsigned char>(group[6 + 14 * i]);
      widths.insert(width == 0 ? 256 : width);
    }
    for (const int size : {16, 32, 48, 256}) EXPECT_TRUE(widths.count(size)) << size << " px missing";
  }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The user's browser on Windows: the shell opens the address with the
// program registered for its scheme.
#include <string>

#include <windows.h>

#include <shellapi.h>

#include "about/urlopener.h"

void DesktopUrlOpener::Open(const QUrl& url) {
  const std::wstring address = url.toString(QUrl::FullyEncoded).toStdWString();
  ::ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

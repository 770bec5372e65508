// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/systemerror.h"

#include <cerrno>
#include <system_error>

#include <windows.h>

#include "platform/widepath.h"

std::string SystemErrorText(int error) {
  const DWORD code = Win32OfErrno(error);
  wchar_t* text = nullptr;
  const DWORD length = code == 0 ? 0
                                 : ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                                    nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) return std::generic_category().message(error);
  std::wstring message(text, length);
  ::LocalFree(text);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
    message.pop_back();
  if (!message.empty() && message.back() == L'.') message.pop_back();
  return message.empty() ? std::generic_category().message(error) : Narrow(message);
}

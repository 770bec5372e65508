// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a web page in the user's browser. The About window reaches the
// browser only through IUrlOpener, so that tests see which address it asked for.
#pragma once

#include <QUrl>

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // Hands url to the user's default handler; the outcome is not reported.
  virtual void Open(const QUrl& url) = 0;
};

// The real browser (QDesktopServices::openUrl; ShellExecuteW on Windows).
class DesktopUrlOpener final : public IUrlOpener {
 public:
  void Open(const QUrl& url) override;
};

// Parses an address that comes from the program's settings. Returns it as a
// QUrl when it is a well-formed http or https address with a host, and an
// empty QUrl otherwise: anything else (file:, a bare path, javascript:, an
// empty or malformed value) could open a local file or start a program.
QUrl WebAddress(const QString& address);

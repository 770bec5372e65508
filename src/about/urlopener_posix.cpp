// SPDX-License-Identifier: GPL-3.0-or-later
// The user's browser elsewhere: Qt asks the desktop (xdg-open and the like).
#include <QDesktopServices>

#include "about/urlopener.h"

void DesktopUrlOpener::Open(const QUrl& url) { QDesktopServices::openUrl(url); }

// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/urlopener.h"

QUrl WebAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  // QUrl keeps the scheme in lower case, so "HTTPS:" passes as well.
  const bool web = url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
  return web ? url : QUrl();
}

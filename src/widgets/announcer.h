// SPDX-License-Identifier: GPL-3.0-or-later
// Says a short message to a screen reader when something happens that no
// focused control would say: a read that failed, a value repaired as its
// field is left, the selection once the keys settle.
//
//   Announce(sb3, "ERROR! Invalid source file!", "x.hex: line 2: checksum mismatch");
//
// The message is a notification that is never drawn, a child of the
// source's window: it is reported as an alert and as shown, and a screen
// reader speaks its text and then its detail. It is reported kAnnounceDelay
// after the call (while the source lives), so that it follows what the same
// action told of the focus (a field left, a dialog closed) and is not cut
// off by it. Nothing is built or sent while nothing listens
// (widgets/accessibilityreport.h).
#pragma once

#include <QString>

class QWidget;

inline constexpr int kAnnounceDelay = 250;  // ms

void Announce(QWidget* source, const QString& text, const QString& detail = QString());

// The same reported at once, so that it comes ahead of what the caller then
// reports of the focus: a screen reader that reads a whole table row for a
// cell on a new row (Orca does) says the cell first.
void AnnounceAhead(QWidget* source, const QString& text, const QString& detail = QString());

// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of widgets/announcer.h, compiled.
#include "widgets/announcer.h"

#include <QWidget>

void AnnouncerUsage(QWidget* sb3) {
  // A read that failed, told to a screen reader.
  Announce(sb3, "ERROR! Invalid source file!", "x.hex: line 2: checksum mismatch");
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/changecolour.h"

// Qt's lightness runs from 0 to 255; 128 itself counts as light.
QColor ChangedTextColour(const QColor& background) {
  return background.lightness() >= 128 ? QColor(0xB8, 0x00, 0x00) : QColor(0xFF, 0x73, 0x73);
}

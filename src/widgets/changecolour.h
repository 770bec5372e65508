// SPDX-License-Identifier: GPL-3.0-or-later
// The text colour of a changed byte or setting: a red that reads on the
// background it is drawn on, dark red on a light palette, a light red on a
// dark one (both about 6:1 against white or near-black).
#pragma once

#include <QColor>

QColor ChangedTextColour(const QColor& background);

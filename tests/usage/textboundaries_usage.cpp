// SPDX-License-Identifier: GPL-3.0-or-later
// The usage block of widgets/textboundaries.h, compiled.
#include "widgets/textboundaries.h"

QString TextBoundariesUsage(const QString& text, int cursor, int offset) {
  TextRange item = TextItemAt(text, cursor, offset, QAccessible::WordBoundary, TextItemWhere::At);
  const QString word = text.mid(item.Start, item.End - item.Start);
  return word;
}

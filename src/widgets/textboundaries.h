// SPDX-License-Identifier: GPL-3.0-or-later
// The text items a screen reader asks a one-line edit for (a character, a
// word, the line), answered without Qt's default, which spins for ever on
// some offsets (QTextBoundaryFinder at the end of a text).
//
//   TextRange item = TextItemAt(text, cursor, offset, QAccessible::WordBoundary, TextItemWhere::At);
//   const QString word = text.mid(item.Start, item.End - item.Start);
//
// A word is a run of letters and digits, with a comma or full stop between
// two digits ("6,00", "1.5") inside it; the run of other characters between
// two words is an item too. A sentence, a paragraph, a line and no boundary
// all mean the whole text, since these edits hold one line.
//
// Offsets as Qt's text interface takes them: -1 stands for the text's length
// and -2 for the cursor position. An offset outside 0..length answers an
// empty range at -1, -1.
#pragma once

#include <QAccessible>
#include <QString>

struct TextRange {
  int Start = -1, End = -1;
};

enum class TextItemWhere { Before, At, After };

TextRange TextItemAt(const QString& text, int cursor, int offset, QAccessible::TextBoundaryType boundary,
                     TextItemWhere where);

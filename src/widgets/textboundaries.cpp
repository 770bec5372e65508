// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/textboundaries.h"

namespace {

// Finds the character, word or line at, before or after an offset in a one-line text. TextItemAt
// resolves the special offsets and answers whole-text boundaries itself. For characters and words
// it asks ItemHolding, which widens from one character to the edges of its item, and reaches a
// neighbour by asking for the character just outside the current one.
bool IsWordChar(const QString& text, int i) {
  const QChar c = text.at(i);
  if (c.isLetterOrNumber()) return true;
  return (c == u',' || c == u'.') && i > 0 && i + 1 < text.size() && text.at(i - 1).isDigit() &&
         text.at(i + 1).isDigit();
}

// The item holding the character at i (0 <= i < length).
TextRange ItemHolding(const QString& text, int i, QAccessible::TextBoundaryType boundary) {
  const int length = int(text.size());
  if (boundary == QAccessible::CharBoundary) {
    // A surrogate pair stays whole from either half: for a pair at 3 and 4, both indexes give 3 to
    // 5.
    const int end = i + 1 < length && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate() ? i + 2 : i + 1;
    const int start = i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate() ? i - 1 : i;
    return {start, end};
  }
  if (boundary != QAccessible::WordBoundary) return {0, length};
  // In "a 6,00" index 3, the comma, counts as a word character, so the item is 2 to 6.
  const bool word = IsWordChar(text, i);
  int start = i, end = i + 1;
  while (start > 0 && IsWordChar(text, start - 1) == word) --start;
  while (end < length && IsWordChar(text, end) == word) ++end;
  return {start, end};
}

}  // namespace

TextRange TextItemAt(const QString& text, int cursor, int offset, QAccessible::TextBoundaryType boundary,
                     TextItemWhere where) {
  const int length = int(text.size());
  if (offset == -1) offset = length;
  if (offset == -2) offset = cursor;
  if (offset < 0 || offset > length) return {};
  const bool whole = boundary != QAccessible::CharBoundary && boundary != QAccessible::WordBoundary;
  if (whole) {
    // One line: nothing lies before or after it.
    if (where == TextItemWhere::At) return {0, length};
    return where == TextItemWhere::Before ? TextRange{0, 0} : TextRange{length, length};
  }
  switch (where) {
    case TextItemWhere::At:
      // No character lies at the text's end, so ItemHolding must not be asked there.
      return offset == length ? TextRange{length, length} : ItemHolding(text, offset, boundary);
    case TextItemWhere::Before: {
      if (offset == 0) return {0, 0};
      // The item ending where the one at offset starts.
      const int start = offset == length ? length : ItemHolding(text, offset, boundary).Start;
      // In "ab cd" offset 4 lies in 3 to 5, so the character at 2 is looked up and the blank, 2 to
      // 3, is the answer.
      return start == 0 ? TextRange{0, 0} : ItemHolding(text, start - 1, boundary);
    }
    case TextItemWhere::After: {
      if (offset == length) return {length, length};
      const int end = ItemHolding(text, offset, boundary).End;
      return end == length ? TextRange{length, length} : ItemHolding(text, end, boundary);
    }
  }
  return {};
}

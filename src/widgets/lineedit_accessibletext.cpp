// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/lineedit_accessibletext.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

// Maps the offset-based accessible text calls onto a QLineEdit, and puts that text, the role and
// the state together in one accessible object. Edits funnel into replaceText, and the before,
// after and at queries into Item. The edit is held by a QPointer that turns null when the widget
// is destroyed, so the text methods test it, or go through one that does, and then answer with
// empty or neutral results. Offsets count QChars of the edit's current text.
void TLineEditText::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (!edit_ || selectionIndex != 0 || !edit_->hasSelectedText()) return;
  *startOffset = edit_->selectionStart();
  *endOffset = edit_->selectionEnd();
}

int TLineEditText::selectionCount() const { return edit_ && edit_->hasSelectedText() ? 1 : 0; }

// A line edit has one selection at most: a new one replaces it.
void TLineEditText::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TLineEditText::removeSelection(int selectionIndex) {
  if (edit_ && selectionIndex == 0) edit_->deselect();
}

void TLineEditText::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (!edit_ || selectionIndex != 0) return;
  const int count = characterCount();
  startOffset = std::clamp(startOffset, 0, count);
  endOffset = std::clamp(endOffset, 0, count);
  edit_->setSelection(startOffset, endOffset - startOffset);
}

int TLineEditText::cursorPosition() const { return edit_ ? edit_->cursorPosition() : 0; }

void TLineEditText::setCursorPosition(int position) {
  if (edit_) edit_->setCursorPosition(position);
}

QString TLineEditText::text(int startOffset, int endOffset) const {
  if (!edit_) return {};
  const QString all = edit_->text();
  startOffset = std::clamp(startOffset, 0, int(all.size()));
  // A negative or too large end means the end of the text: for "12345", 2..-1 returns "345".
  if (endOffset < 0 || endOffset > all.size()) endOffset = int(all.size());
  return startOffset < endOffset ? all.mid(startOffset, endOffset - startOffset) : QString();
}

int TLineEditText::characterCount() const { return edit_ ? int(edit_->text().size()) : 0; }

// The edits here are short enough never to scroll, so a character lies where
// the text before it ends.
QRect TLineEditText::characterRect(int offset) const {
  // The offset just past the last character is allowed, as the cursor can stand there; it gets a
  // rectangle one pixel wide.
  if (!edit_ || offset < 0 || offset > characterCount()) return {};
  const QString all = edit_->text();
  const QFontMetrics metrics(edit_->font());
  const QMargins margins = edit_->textMargins();
  const QRect area = edit_->contentsRect().marginsRemoved(margins);
  const int left = area.left() + 2 + metrics.horizontalAdvance(all.left(offset));
  const int width = offset < all.size() ? metrics.horizontalAdvance(all.at(offset)) : 1;
  const QRect local(left, area.top() + (area.height() - metrics.height()) / 2, width, metrics.height());
  // Accessible rectangles are in screen coordinates, so the local corner is mapped and the size
  // kept.
  return QRect(edit_->mapToGlobal(local.topLeft()), local.size());
}

int TLineEditText::offsetAtPoint(const QPoint& point) const {
  return edit_ ? edit_->cursorPositionAt(edit_->mapFromGlobal(point)) : -1;
}

void TLineEditText::scrollToSubstring(int startIndex, int) { setCursorPosition(startIndex); }

QString TLineEditText::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  // The whole text counts as one run without attributes. With 5 characters, offset 2 reports 0..5,
  // while offset 9 reports the empty range 9..9.
  if (offset < 0 || offset > *endOffset) *startOffset = *endOffset = offset;
  return {};
}

// The two offsets are written even when the result is empty, so callers always get a range. Once
// the edit is gone, the search runs on an empty text with the cursor at 0.
QString TLineEditText::Item(int offset, QAccessible::TextBoundaryType boundaryType, TextItemWhere where,
                            int* startOffset, int* endOffset) const {
  const QString all = edit_ ? edit_->text() : QString();
  const TextRange range = TextItemAt(all, cursorPosition(), offset, boundaryType, where);
  *startOffset = range.Start;
  *endOffset = range.End;
  return range.Start < range.End ? all.mid(range.Start, range.End - range.Start) : QString();
}

QString TLineEditText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const {
  return Item(offset, boundaryType, TextItemWhere::Before, startOffset, endOffset);
}

QString TLineEditText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                       int* endOffset) const {
  return Item(offset, boundaryType, TextItemWhere::After, startOffset, endOffset);
}

QString TLineEditText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                    int* endOffset) const {
  return Item(offset, boundaryType, TextItemWhere::At, startOffset, endOffset);
}

void TLineEditText::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, QString()); }

void TLineEditText::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

// Deleting is replacing with an empty string, and inserting is replacing an empty range. The
// read-only test is needed here because insert() called from code would change a read-only edit
// too.
void TLineEditText::replaceText(int startOffset, int endOffset, const QString& text) {
  if (!edit_ || edit_->isReadOnly()) return;
  const int count = characterCount();
  startOffset = std::clamp(startOffset, 0, count);
  // The end is clamped from the start upwards, so a reversed range becomes empty: 6..2 inserts at
  // 6 and removes nothing.
  endOffset = std::clamp(endOffset, startOffset, count);
  edit_->setSelection(startOffset, endOffset - startOffset);
  // With nothing selected, insert() writes at the cursor, which therefore has to stand at the
  // start offset.
  if (endOffset == startOffset) edit_->setCursorPosition(startOffset);
  edit_->insert(text);
}

TLineEditAccessible::TLineEditAccessible(QLineEdit* edit, QAccessible::Role role)
    : QAccessibleWidget(edit, role), TLineEditText(edit) {}

// The cast holds because the constructor takes nothing but a QLineEdit.
QLineEdit* TLineEditAccessible::LineEdit() const { return static_cast<QLineEdit*>(widget()); }

QString TLineEditAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return LineEdit()->text();
  return QAccessibleWidget::text(t);
}

QAccessible::State TLineEditAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = !LineEdit()->isReadOnly();
  return state;
}

// The caller casts the void pointer straight to the interface asked for. With several base classes
// these lie at different addresses, so each case must convert to its own base first; returning
// plain this would hand out the wrong one.
void* TLineEditAccessible::interface_cast(QAccessible::InterfaceType t) {
  switch (t) {
    case QAccessible::TextInterface:
      return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
      return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
      return QAccessibleWidget::interface_cast(t);
  }
}

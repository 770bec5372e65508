// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a QLineEdit as assistive technology reads and edits it, for the
// accessible interfaces of the widgets that are line edits underneath (the
// spin edit, the grid's cell editor). Qt's own line-edit interface is not
// public, so those interfaces derive from TLineEditAccessible, which hands
// this one out from interface_cast for TextInterface and
// EditableTextInterface.
//
// Text put in by assistive technology arrives as pasted text does: it goes
// through the edit's change event but not through its typing filter.
#pragma once

#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QPointer>

#include "widgets/textboundaries.h"

class QLineEdit;

class TLineEditText : public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
 public:
  explicit TLineEditText(QLineEdit* edit) : edit_(edit) {}

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;
  // Answered here for every boundary and offset (widgets/textboundaries.h).
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;

  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  QString Item(int offset, QAccessible::TextBoundaryType boundaryType, TextItemWhere where, int* startOffset,
               int* endOffset) const;

  QPointer<QLineEdit> edit_;
};

// A line edit with the role given: its text as its value, editable unless
// read-only, and the two text interfaces above.
class TLineEditAccessible : public QAccessibleWidget, public TLineEditText {
 public:
  TLineEditAccessible(QLineEdit* edit, QAccessible::Role role);

  using TLineEditText::text;
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

 protected:
  QLineEdit* LineEdit() const;
};

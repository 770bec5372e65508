// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/combobox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

TComboBox::TComboBox(const QStringList& items, QWidget* parent) : QComboBox(parent) {
  // Editable by a line edit of its own: setEditable would also build the
  // drop-down list at once, a good part of the window's start-up; this way it
  // is built when first dropped down.
  setLineEdit(new QLineEdit(this));
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  addItems(items);
  setCurrentIndex(-1);
  // QComboBox itself picks an entry matching the text when editing ends;
  // here only the user's own edits and choices change the index.
  disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
  disconnect(lineEdit(), SIGNAL(returnPressed()), this, nullptr);
  connect(this, &QComboBox::activated, this, &TComboBox::UserChose);
  connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::UserTyped);
}

void TComboBox::SetItemIndex(int index) {
  if (index < 0 || index >= count()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  const QSignalBlocker blocker(this);
  setCurrentIndex(index);
  lineEdit()->setText(index < 0 ? QString() : itemText(index));
}

void TComboBox::UserChose(int index) {
  itemIndex_ = index;
  emit Changed();
}

void TComboBox::UserTyped(const QString& text) {
  itemIndex_ = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  emit Changed();
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
  DispatchKeyPress(*this, event, [this](QKeyEvent* e) { QComboBox::keyPressEvent(e); });
}

void TComboBox::keyReleaseEvent(QKeyEvent* event) {
  DispatchKeyRelease(*this, event);
  QComboBox::keyReleaseEvent(event);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology is told of a TComboBox: a combo box named by its
// caption (its buddy label, or its accessible name), whose value is the text
// it shows, with an action that drops its list down; its children are the
// list of entries and the edit, as in Qt's own interface. Qt's own combo-box
// interface names it by its text on Linux, so that a screen reader would
// read the chosen entry and nothing of what it chooses.
#pragma once

#include <QAccessibleWidget>

class TComboBox;

class TComboBoxAccessible : public QAccessibleWidget {
 public:
  explicit TComboBoxAccessible(TComboBox* combo);

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;
};

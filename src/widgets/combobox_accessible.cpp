// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/combobox_accessible.h"

#include <QAbstractItemView>
#include <QAccessibleActionInterface>
#include <QKeySequence>
#include <QLineEdit>

#include "widgets/combobox.h"

namespace {
// Answers an accessibility client by reading the live combo box on each call, so no state is kept
// here that could go stale. Child 0 is the list view and child 1 the line edit; childCount(),
// child() and indexOfChild() must agree on that numbering. What is not particular to a combo box
// falls through to QAccessibleWidget.
TComboBox* Combo(QWidget* widget) { return static_cast<TComboBox*>(widget); }
}  // namespace

TComboBoxAccessible::TComboBoxAccessible(TComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

int TComboBoxAccessible::childCount() const { return Combo(widget())->lineEdit() ? 2 : 1; }

// The list is made when first asked for (it is also what drops down), so a
// window that no screen reader reads never builds it.
QAccessibleInterface* TComboBoxAccessible::child(int index) const {
  TComboBox* combo = Combo(widget());
  if (index == 0) return QAccessible::queryAccessibleInterface(combo->view());
  if (index == 1 && combo->lineEdit()) return QAccessible::queryAccessibleInterface(combo->lineEdit());
  return nullptr;
}

int TComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (child == nullptr) return -1;
  TComboBox* combo = Combo(widget());
  if (child->object() == combo->view()) return 0;
  if (combo->lineEdit() && child->object() == combo->lineEdit()) return 1;
  return -1;
}

QString TComboBoxAccessible::text(QAccessible::Text t) const {
  // The name is left to the base class, which takes it from the accessible name or the buddy
  // label.
  if (t == QAccessible::Value) return Combo(widget())->currentText();
  return QAccessibleWidget::text(t);
}

QAccessible::State TComboBoxAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.expandable = true;
  state.editable = Combo(widget())->isEditable();
  return state;
}

QStringList TComboBoxAccessible::actionNames() const {
  // doAction() and keyBindingsForAction() match this same name, so an action added here needs a
  // branch in both.
  return QStringList{QAccessibleActionInterface::showMenuAction()} << QAccessibleWidget::actionNames();
}

void TComboBoxAccessible::doAction(const QString& actionName) {
  if (actionName == QAccessibleActionInterface::showMenuAction())
    Combo(widget())->showPopup();
  else
    QAccessibleWidget::doAction(actionName);
}

QStringList TComboBoxAccessible::keyBindingsForAction(const QString& actionName) const {
  if (actionName == QAccessibleActionInterface::showMenuAction())
    return {QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText)};
  return QAccessibleWidget::keyBindingsForAction(actionName);
}

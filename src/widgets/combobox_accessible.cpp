#include "widgets/combobox_accessible.h"

#include <QAccessibleActionInterface>
#include <QKeySequence>
#include <QLineEdit>

#include "widgets/combobox.h"

namespace {
TComboBox* Combo(QWidget* widget) { return static_cast<TComboBox*>(widget); }
}  // namespace

TComboBoxAccessible::TComboBoxAccessible(TComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

QString TComboBoxAccessible::text(QAccessible::Text t) const {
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

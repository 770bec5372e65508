// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/spinedit_accessible.h"

#include "widgets/spinedit.h"

TSpinEditAccessible::TSpinEditAccessible(TSpinEdit* edit)
    : QAccessibleWidget(edit, QAccessible::SpinBox), TLineEditText(edit) {}

TSpinEdit* TSpinEditAccessible::SpinEdit() const { return static_cast<TSpinEdit*>(widget()); }

QString TSpinEditAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return SpinEdit()->text();
  return QAccessibleWidget::text(t);
}

QAccessible::State TSpinEditAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = !SpinEdit()->isReadOnly();
  return state;
}

void* TSpinEditAccessible::interface_cast(QAccessible::InterfaceType t) {
  switch (t) {
    case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface: return static_cast<QAccessibleEditableTextInterface*>(this);
    default: return QAccessibleWidget::interface_cast(t);
  }
}

QVariant TSpinEditAccessible::currentValue() const { return SpinEdit()->Value(); }

void TSpinEditAccessible::setCurrentValue(const QVariant& value) {
  bool ok = false;
  const int v = value.toInt(&ok);
  if (ok) SpinEdit()->SetValue(v);
}

QVariant TSpinEditAccessible::maximumValue() const { return SpinEdit()->MaxValue(); }
QVariant TSpinEditAccessible::minimumValue() const { return SpinEdit()->MinValue(); }
QVariant TSpinEditAccessible::minimumStepSize() const { return SpinEdit()->Increment(); }

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/spinedit_accessible.h"

#include "widgets/spinedit.h"

// Adds a numeric value to the accessible line edit by forwarding to the TSpinEdit. Nothing is
// cached, so each query reflects the widget's present text and range.
TSpinEditAccessible::TSpinEditAccessible(TSpinEdit* edit) : TLineEditAccessible(edit, QAccessible::SpinBox) {}

TSpinEdit* TSpinEditAccessible::SpinEdit() const { return static_cast<TSpinEdit*>(widget()); }

void* TSpinEditAccessible::interface_cast(QAccessible::InterfaceType t) {
  // Only the value interface is answered here; the text interfaces come from the base class.
  if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
  return TLineEditAccessible::interface_cast(t);
}

QVariant TSpinEditAccessible::currentValue() const { return SpinEdit()->Value(); }

void TSpinEditAccessible::setCurrentValue(const QVariant& value) {
  bool ok = false;
  const int v = value.toInt(&ok);
  // A variant that does not convert to an integer is ignored and leaves the text unchanged.
  if (ok) SpinEdit()->SetValue(v);
}

QVariant TSpinEditAccessible::maximumValue() const { return SpinEdit()->MaxValue(); }
QVariant TSpinEditAccessible::minimumValue() const { return SpinEdit()->MinValue(); }
QVariant TSpinEditAccessible::minimumStepSize() const { return SpinEdit()->Increment(); }

// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology is told of a TSpinEdit: a spin box named by its
// caption (its buddy label, or its accessible name), with the Value interface
// (current value as Value() reads it, minimum, maximum, step), its text, and
// its two arrow buttons as children.
#pragma once

#include <QAccessibleValueInterface>

#include "widgets/lineedit_accessibletext.h"

class TSpinEdit;

class TSpinEditAccessible : public TLineEditAccessible, public QAccessibleValueInterface {
 public:
  explicit TSpinEditAccessible(TSpinEdit* edit);

  void* interface_cast(QAccessible::InterfaceType t) override;

  // Setting the value is as SetValue from code: clamped, with the change event.
  QVariant currentValue() const override;
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

 private:
  TSpinEdit* SpinEdit() const;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The click of a classic desktop control: a left press on the control and
// the left release inside it. A release outside, or another button, is no
// click. The second press of a double click does not arm it again, so a
// double click clicks once.
#pragma once

#include <Qt>

class ClickGesture {
 public:
  void Press(Qt::MouseButton button) {
    if (button == Qt::LeftButton) armed_ = true;
  }
  // True when this release completes a click.
  bool Release(Qt::MouseButton button, bool inside) {
    if (button != Qt::LeftButton || !armed_) return false;
    armed_ = false;
    return inside;
  }

 private:
  bool armed_ = false;
};
